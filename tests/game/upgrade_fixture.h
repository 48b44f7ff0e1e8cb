#pragma once
// The whole game headless at a chosen raw level and balance, with the upgrade rules and their
// panel as "Main" builds them, ads scripted, and taps on the real screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ads_fixture.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "shipped_levels_fixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/base/PreferenceKeys.h"
#include "game/economy/IdleIncrementButtonViewModelWithCash.h"
#include "game/economy/IdleIncrementButtonViewModelWithRewarded.h"
#include "game/core/IdleIncrementMediator.h"
#include "game/economy/IdleIncrementUpgradeButton.h"
#include "game/ui/IdleIncrementView.h"
#include "game/content/hud/HudLayout.h"
#include "game/run/ArrowSpawner.h"

namespace quiver::testing {

class UpgradeGameTest : public AdsGameTest {
 protected:
  // Ads load at once; a paying video ends after a tenth of a second.
  static constexpr const char* ADS_PAY = "pays,init=0,load=0,video=0.1";
  static constexpr const char* ADS_FAIL = "fails,init=0,load=0";
  static constexpr const char* ADS_NONE = "unavailable,init=0,load=0";

  void StartAt(int32_t rawLevel, int32_t coins, const char* ads = ADS_NONE) {
    Prefs().SetInt(PreferenceKeys::Level, rawLevel);
    Prefs().SetInt(PreferenceKeys::Coins, coins);
    world->GetSystem<Input>().SetScreenSize({UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT});
    SetLevelDirectory(ShippedLevelsFolder().string());
    GameOptions options;
    options.Ads = ads;
    options.Levels = [](Scene& scene, int32_t level) { ASSERT_TRUE(BuildLevelScene(scene, level)); };
    InstallGame(*world, options);
    ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10)) << "no level loaded";
    host->RunFrames(3);  // the ad service initialises and loads, the level arms
  }
  void TearDown() override {
    AdsGameTest::TearDown();
    SetLevelDirectory("");
  }

  IdleIncrementMediator& Mediator() const {
    Node* node = world->FindByName("IdleIncrement");
    EXPECT_NE(node, nullptr);
    return *node->GetComponent<IdleIncrementMediator>();
  }
  IdleIncrementView& View() const { return *Mediator().View; }
  IdleIncrementUpgradeButton& ArrowButton() const { return *View().Arrow; }
  IdleIncrementUpgradeButton& IncomeButton() const { return *View().Income; }
  bool PanelShown() const { return View().GetNode().ActiveInHierarchy() && View().Opacity() > 0.999f; }
  int32_t Coins() const { return WalletAPI::Instance().Coins(); }
  int32_t StartingArrows() const {
    return LoadedGameplay()->GetNode().GetComponentInChildren<ArrowSpawner>(true)->CurrentArrowCount();
  }

  // A press and a release at a point of the screen (pixels, bottom-left origin), a frame each.
  void TapAt(Vec2 pixels) {
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, pixels});
    host->RunFrame();
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Up, 0, pixels});
    host->RunFrame();
  }
  void Tap(IdleIncrementUpgradeButton& button) { TapAt(CentreOf(button)); }
  Vec2 CentreOf(const Component& component) {
    (void)world->GetSystem<UiSystem>().Layout();
    return component.GetNode().GetComponent<RectTransform>()->ScreenRect().Center();
  }

  // What a button shows, as the player reads it.
  struct Drawn {
    std::string title, level, cost, rewarded;
    bool takesTaps;
    Picture picture;
  };
  static Drawn DrawnOn(const IdleIncrementUpgradeButton& b) {
    return {b.Title->Text,       b.Level->Text,          b.Cost->Text,
            b.RewardedAds->Text, b.Button->Interactable, b.Images.front()->GetPicture()};
  }
};

// Offers as (kind, level, cost, can afford) for compact expectations.
inline std::string Describe(const IdleIncrementButtonViewModel* model) {
  if (const auto* cash = dynamic_cast<const IdleIncrementButtonViewModelWithCash*>(model)) {
    return "cash " + model->Title + " " + std::to_string(model->Level) + " " + std::to_string(cash->Cost) +
           (cash->CanAfford ? " affordable" : " unaffordable");
  }
  if (dynamic_cast<const IdleIncrementButtonViewModelWithRewarded*>(model)) {
    return "video " + model->Title + " " + std::to_string(model->Level);
  }
  return "none";
}

}  // namespace quiver::testing
