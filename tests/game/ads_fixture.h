#pragma once
// Fixtures for the advertising tests: the facade over a World's ad service with exact real time,
// and the whole game headless with the ads scripted. Both reset the advertising state around every
// test (it is process-wide).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/services/AdsAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game_fixture.h"
#include "sdk/Services.h"
#include "sdk/ads/AdService.h"

namespace quiver::testing {

// AdsAPI attached to a bare World (no scenes). Real time moves only by At().
class AdsFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdsAPI::ResetForTests();
    RemoteConfigAPI::ResetForTests();
    world = std::make_unique<World>();
    RemoteConfigAPI::Attach(Services().RemotePtr());
    AdsAPI::Attach(*world);
  }
  void TearDown() override {
    world.reset();
    AdsAPI::ResetForTests();
    RemoteConfigAPI::ResetForTests();
  }

  sdk::Services& Services() { return world->GetSystem<sdk::Services>(); }
  sdk::AdService& Ads() { return world->GetSystem<sdk::AdService>(); }
  void SetRemote(std::string_view key, std::string_view value) {
    Services().Remote().Set(sdk::RemoteSource::CommandLine, key, value);
  }
  void SetRawLevel(int32_t level) { world->GetSystem<Preferences>().Store().SetInt("Level", level); }
  void Script(const std::string& text) {
    const sdk::AdScriptParse parsed = sdk::ParseAdScript(text, Ads().Script());
    ASSERT_TRUE(parsed.Script) << parsed.Error;
    Ads().SetScript(*parsed.Script);
  }
  // One frame that ends at this real time (seconds since the World began).
  void At(double seconds) {
    const double now = world->GetTime().RealTime;
    ASSERT_GE(seconds, now);
    world->Frame(static_cast<float>(seconds - now));
  }
  // Frames of an eighth of a second until this real time.
  void RunUntil(double seconds) {
    while (world->GetTime().RealTime + 0.125 < seconds) At(world->GetTime().RealTime + 0.125);
    At(seconds);
  }
  // Init, then frames until the service is initialised and its full-screen ads have loaded.
  void InitAndLoad() {
    AdsAPI::Init();
    const sdk::AdScript& script = Ads().Script();
    RunUntil(world->GetTime().RealTime + script.InitializationSeconds + script.LoadSeconds + 0.125);
    ASSERT_TRUE(AdsAPI::IsInitialized);
  }

  LogCapture log;
  std::unique_ptr<World> world;
};

// The whole game headless, ads scripted by an option string.
class AdsGameTest : public GameTest {
 protected:
  void SetUp() override {
    AdsAPI::ResetForTests();
    GameTest::SetUp();
  }
  void TearDown() override {
    GameTest::TearDown();
    AdsAPI::ResetForTests();
  }

  sdk::AdService& Ads() { return world->GetSystem<sdk::AdService>(); }
  void StartGameWithAds(const std::string& ads) {
    GameOptions options;
    options.Ads = ads;
    InstallGame(*world, options);
    ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10)) << "no level loaded";
  }
  // Wins the loaded level and waits for the next one.
  void WinAndLoadNext() {
    Gameplay& gameplay = *LoadedGameplay();
    gameplay.RaiseLevelFinished();
    gameplay.RaiseNextLevelRequested();
    FinishLevelChange();
  }
};

}  // namespace quiver::testing
