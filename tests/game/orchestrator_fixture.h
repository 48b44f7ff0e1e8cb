#pragma once
// A level's flow with its real neighbours and nothing else, driven headless at 1/64 s frames (tween
// and fade ends land on frame boundaries):
//
//   Gameplay (tag "Gameplay": Gameplay, ArrowSpawner)
//     Navigator (GatesNavigator, inactive; with a FinishLine of its own)
//     StandardEnd (StandardLevelEndPlatform, inactive)
//     BonusEnd (LevelEndBonusWithMultipliers, inactive)
//   UI (UiCanvas): the won and the lost popup, as the level builder makes them
//
// Advertising runs on the World's own ad service with a scripted outcome, the wallet on the World's
// preference store. Every event of the level (and the process-wide levelFailed) is written to
// `events` in the order it comes, with the real time it came at.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameFacades.h"
#include "game/content/popups/LosePopupBuilder.h"
#include "game/content/popups/WinPopupBuilder.h"
#include "game/base/GameEnums.h"
#include "game/core/Gameplay.h"
#include "game/base/PreferenceKeys.h"
#include "game/economy/WalletAPI.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/StandardLevelEndPlatform.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"
#include "game/services/AdsAPI.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "host/headless/HeadlessHost.h"
#include "sdk/Services.h"
#include "sdk/ads/AdScript.h"
#include "sdk/ads/AdService.h"

namespace quiver::testing {

struct FlowEvent {
  std::string
      Name;  // "started", "finish:N", "finished", "claimed", "failed:REASON:N", "levelFailed", "next", "restart"
  double RealTime = 0.0;
};

inline std::string FailText(LevelFailReason reason) {
  return reason == LevelFailReason::out_of_arrows ? "out_of_arrows" : "missed_boss";
}

// Subscribes `events` to every event of one level's Gameplay.
inline void RecordEvents(Gameplay& gameplay, std::vector<FlowEvent>& events, const World& world) {
  auto note = [&events, &world](std::string name) { events.push_back({std::move(name), world.GetTime().RealTime}); };
  gameplay.OnGameStarted.Subscribe([note] { note("started"); });
  gameplay.OnPassedFinishLine.Subscribe([note](int32_t n) { note("finish:" + std::to_string(n)); });
  gameplay.OnLevelFinished.Subscribe([note] { note("finished"); });
  gameplay.OnClaimedLevelEndMultiplyOffer.Subscribe([note] { note("claimed"); });
  gameplay.OnLevelFailed.Subscribe(
      [note](LevelFailReason reason, int32_t n) { note("failed:" + FailText(reason) + ":" + std::to_string(n)); });
  gameplay.OnNextLevelRequested.Subscribe([note] { note("next"); });
  gameplay.OnRestartLevelRequested.Subscribe([note] { note("restart"); });
}

inline std::vector<std::string> Names(const std::vector<FlowEvent>& events) {
  std::vector<std::string> names;
  for (const FlowEvent& e : events) names.push_back(e.Name);
  return names;
}

class OrchestratorTest : public ::testing::Test {
 protected:
  static constexpr float STEP = 1.0f / 64.0f;

  void SetUp() override {
    ResetFacades();
    events.clear();
    world = std::make_unique<World>();
    host = std::make_unique<HeadlessHost>(*world, STEP);
    RemoteConfigAPI::Attach(world->GetSystem<sdk::Services>().RemotePtr());
    WalletAPI::Attach(Prefs());
    AdsAPI::Attach(*world);
    world->GetSystem<Input>().SetScreenSize({UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT});
    world->GetSystem<UiSystem>();
    _levelFailed = Gameplay::levelFailed().Subscribe([this] { Note("levelFailed"); });
  }
  void TearDown() override {
    Gameplay::levelFailed().Unsubscribe(_levelFailed);
    WalletAPI::Detach(Prefs());
    host.reset();
    world.reset();
    ResetFacades();
  }
  static void ResetFacades() { ResetGameFacades(); }

  PreferenceStore& Prefs() { return world->GetSystem<Preferences>().Store(); }
  sdk::AdService& Ads() { return world->GetSystem<sdk::AdService>(); }
  void SetRemote(std::string_view key, std::string_view value) {
    world->GetSystem<sdk::Services>().Remote().Set(sdk::RemoteSource::CommandLine, key, value);
  }
  void SetRawLevel(int32_t level) { Prefs().SetInt(PreferenceKeys::Level, level); }

  // Starts advertising with this script and runs until the service is up and its ads have loaded.
  void StartAds(const std::string& script) {
    const sdk::AdScriptParse parsed = sdk::ParseAdScript(script, Ads().Script());
    ASSERT_TRUE(parsed.Script) << parsed.Error;
    Ads().SetScript(*parsed.Script);
    AdsAPI::Init();
    host->RunSeconds(parsed.Script->InitializationSeconds + parsed.Script->LoadSeconds + 0.25f);
    ASSERT_TRUE(AdsAPI::IsInitialized);
  }

  // Builds the tree above (asleep, then woken as a loaded scene wakes) and runs its first frame,
  // where the Gameplay's set-up step arms a flow.
  void BuildLevel() {
    Node& level = world->CreateNode("Level");
    level.SetActive(false);
    Node& gameplayNode = world->CreateNode("Gameplay", &level);
    gameplayNode.SetTag("Gameplay");
    gameplay = &gameplayNode.AddComponent<Gameplay>();
    gameplayNode.AddComponent<ArrowSpawner>();

    Node& navigatorNode = gameplayNode.CreateChild("Navigator");
    navigatorNode.SetActive(false);
    navigator = &navigatorNode.AddComponent<GatesNavigator>();
    navigator->FinishLine = &navigatorNode.CreateChild("FinishLine").AddComponent<FinishLine>();

    Node& standardNode = gameplayNode.CreateChild("StandardEnd");
    standardNode.SetActive(false);
    standardEnd = &standardNode.AddComponent<StandardLevelEndPlatform>();
    Node& bonusNode = gameplayNode.CreateChild("BonusEnd");
    bonusNode.SetActive(false);
    bonusEnd = &bonusNode.AddComponent<LevelEndBonusWithMultipliers>();

    Node& canvas = world->CreateNode("UI", &level);
    canvas.AddComponent<UiCanvas>();
    win = &BuildWinPopup(canvas);
    lose = &BuildLosePopup(canvas, gameplay);

    gameplay->GatesNavigator = navigator;
    gameplay->StandardLevelEndPlatform = standardEnd;
    gameplay->LevelEndBonusWithMultipliers = bonusEnd;
    gameplay->WinPopupRenderer = win;
    gameplay->LosePopupRenderer = lose;
    RecordEvents(*gameplay, events, *world);

    LogCapture quiet;  // the navigator misses the track it never rides here
    quiet.SetQuiet(true);
    level.SetActive(true);
    host->RunFrame();
  }

  // The coins held back at the level end, as the wallet has them when the level is won.
  static void HoldBackCoins(int32_t coins) {
    WalletAPI& wallet = WalletAPI::Instance();
    wallet.HandlePassedFinishLine(1);
    wallet.UpdateCoins(coins);
  }

  // A press and a release on the middle of the node's rectangle, in the next two frames.
  void Tap(const Node& node) {
    const Vec2 at = node.GetComponent<RectTransform>()->ScreenRect().Center();
    Input& input = world->GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, at});
    host->RunFrame();
    input.QueueEvent({PointerEvent::Kind::Up, 0, at});
    host->RunFrame();
  }
  Node& ClaimControl() const { return win->AcceptButton->GetNode(); }
  Node& DeclineControl() const { return win->RejectButtonGroup->GetNode(); }
  Node& RetryControl() const { return *lose->GetNode().Find("RetryButton"); }

  [[nodiscard]] int Count(std::string_view name) const {
    int n = 0;
    for (const FlowEvent& e : events) n += e.Name == name ? 1 : 0;
    return n;
  }
  [[nodiscard]] std::optional<double> TimeOf(std::string_view name) const {
    for (const FlowEvent& e : events) {
      if (e.Name == name) return e.RealTime;
    }
    return std::nullopt;
  }
  [[nodiscard]] double Now() const { return world->GetTime().RealTime; }
  void Note(std::string name) { events.push_back({std::move(name), Now()}); }

  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessHost> host;
  Gameplay* gameplay = nullptr;
  GatesNavigator* navigator = nullptr;
  StandardLevelEndPlatform* standardEnd = nullptr;
  LevelEndBonusWithMultipliers* bonusEnd = nullptr;
  WinPopupRenderer* win = nullptr;
  LosePopupRenderer* lose = nullptr;
  std::vector<FlowEvent> events;

 private:
  SubscriptionId _levelFailed{};
};

}  // namespace quiver::testing
