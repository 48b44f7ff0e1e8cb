#pragma once
// The whole game headless, every level played from the shipped Level_1 file, with the analytics
// tracker in "Main", and what the analytics stand-in recorded, as the lines it writes to
// analytics.jsonl.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "shipped_levels_fixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiCanvas.h"
#include "game/content/TrackerContent.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/base/PreferenceKeys.h"
#include "game/core/IdleIncrementMediator.h"
#include "game/core/Tracker.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace quiver::testing {

class TrackerGameTest : public AdsGameTest {
 protected:
  void SetUp() override {
    AdsGameTest::SetUp();
    SetLevelDirectory(ShippedLevelsFolder().string());
  }
  void TearDown() override {
    AdsGameTest::TearDown();
    SetLevelDirectory("");
  }

  static constexpr const char* ADS_NONE = "unavailable,init=0,load=0";
  static constexpr const char* ADS_PAY = "pays,init=0,load=0,video=0.1";  // a video pays after 0.1 s
  static constexpr const char* ADS_FAIL = "fails,init=0,load=0";          // ready, but never pays

  // Boots the game at a stored raw level (0: a new player) and balance, with the tracker listening
  // before the first level loads.
  void StartAt(int32_t rawLevel, int32_t coins = 0, const char* ads = ADS_NONE) {
    if (rawLevel > 0) Prefs().SetInt(PreferenceKeys::Level, rawLevel);
    Prefs().SetInt(PreferenceKeys::Coins, coins);
    world->GetSystem<Input>().SetScreenSize({UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT});
    GameOptions options;
    options.Ads = ads;
    options.Levels = [](Scene& scene, int32_t) { ASSERT_TRUE(BuildLevelScene(scene, 1)); };
    InstallGame(*world, options);
    host->RunFrames(2);  // boot, then "Main": its listeners are awake, the level not yet loaded
    tracker = world->FindObjectOfType<Tracker>();  // once "Main" builds it itself
    if (!tracker) tracker = &AddTracker(*Loader().GetNode().GetScene(), Loader(), &Mediator());
    ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10)) << "no level loaded";
    host->RunFrames(3);  // the ad service initialises and loads
  }

  IdleIncrementMediator& Mediator() const {
    Node* node = world->FindByName("IdleIncrement");
    EXPECT_NE(node, nullptr);
    return *node->GetComponent<IdleIncrementMediator>();
  }
  Gameplay& Level() const { return *LoadedGameplay(); }

  // Every event recorded so far, one JSON line each.
  [[nodiscard]] std::vector<std::string> Recorded() {
    std::vector<std::string> lines;
    for (const sdk::AnalyticsEvent& event : Services().Recorder().Events()) lines.push_back(sdk::ToJsonLine(event));
    return lines;
  }
  void ForgetLines() { Services().Recorder().ClearEvents(); }

  // The lines the stand-in writes, for the expectations.
  static std::string Started(int32_t level) {
    return R"({"kind":"level_started","level":)" + std::to_string(level) + "}";
  }
  static std::string Completed(int32_t level) {
    return R"({"kind":"level_completed","level":)" + std::to_string(level) + "}";
  }
  static std::string Failed(int32_t level) {
    return R"({"kind":"level_failed","level":)" + std::to_string(level) + "}";
  }
  static std::string Custom(const std::string& name, int32_t level) {
    return R"({"kind":"custom","name":")" + name + R"(","level":)" + std::to_string(level) + "}";
  }
  static std::string Custom(const std::string& name, int32_t level, const std::string& parameter, int32_t value) {
    return R"({"kind":"custom","name":")" + name + R"(","level":)" + std::to_string(level) + R"(,"parameters":{")" +
           parameter + R"(":)" + std::to_string(value) + "}}";
  }
  static std::string Attribution(const std::string& token) {
    return R"({"kind":"attribution","token":")" + token + "\"}";
  }

  Tracker* tracker = nullptr;
};

}  // namespace quiver::testing
