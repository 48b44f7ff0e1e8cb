// The upgrade panel as the player meets it: what each button draws for an offer, the buzz before
// the purchase, showing at once and fading out when the run starts, and taps on its buttons that
// buy without starting the run.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Gameplay.h"
#include "game/services/HapticAPI.h"
#include "sdk/haptics/HapticKind.h"
#include "upgrade_fixture.h"

namespace quiver::testing {
namespace {

using UpgradePanelTest = UpgradeGameTest;

TEST_F(UpgradePanelTest, EachOfferDrawsItsTextsPicturesAndTapState) {
  struct Case {
    const char* what;
    std::shared_ptr<IdleIncrementButtonViewModel> model;
    Drawn drawn;
  };
  const Case cases[] = {
      {"an affordable price",
       std::make_shared<IdleIncrementButtonViewModelWithCash>("Income", 12, 1500, true),
       {"Income", "Level 12", "1500 <sprite=0>", "", true, Picture::ButtonEnabled}},
      {"an unaffordable price",
       std::make_shared<IdleIncrementButtonViewModelWithCash>("Arrow", 10, 2000, false),
       {"Arrow", "Level 10", "2000 <sprite=0>", "", false, Picture::ButtonDisabled}},
      {"a video offer takes taps after an unaffordable price",
       std::make_shared<IdleIncrementButtonViewModelWithRewarded>("Income", 3),
       {"Income", "Level 3", "", "FREE <sprite=0>", true, Picture::ButtonEnabled}},
      {"a model of neither kind leaves the drawing",
       std::make_shared<IdleIncrementButtonViewModel>("Arrow", 99),
       {"Income", "Level 3", "", "FREE <sprite=0>", true, Picture::ButtonEnabled}},
  };
  StartAt(2, 0);
  IdleIncrementUpgradeButton& button = IncomeButton();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button.Render(c.model.get(), [] {});
    const Drawn d = DrawnOn(button);
    EXPECT_EQ(d.title, c.drawn.title);
    EXPECT_EQ(d.level, c.drawn.level);
    EXPECT_EQ(d.cost, c.drawn.cost);
    EXPECT_EQ(d.rewarded, c.drawn.rewarded);
    EXPECT_EQ(d.takesTaps, c.drawn.takesTaps);
    EXPECT_EQ(d.picture, c.drawn.picture);
  }
}

TEST_F(UpgradePanelTest, EveryTapBuzzesBeforeTheUpgradeRunsEvenWhenTheVideoFails) {
  StartAt(2, 60, ADS_FAIL);
  sdk::HapticFeedback& haptics = HapticAPI::Instance().Feedback();
  size_t buzzesAtUpgrade = 0;
  Mediator().OnIncomeUpgraded.Subscribe([&](PaymentType, int32_t) { buzzesAtUpgrade = haptics.Played().size(); });

  const size_t before = haptics.Played().size();
  Tap(IncomeButton());
  EXPECT_EQ(buzzesAtUpgrade, before + 1);
  EXPECT_EQ(haptics.Played().back(), sdk::HapticKind::HeavyImpact);

  ASSERT_EQ(Describe(Mediator().IncomeViewModel()), "video Income 2");  // 10 coins pay for neither now
  Tap(IncomeButton());
  host->RunSeconds(0.5f);
  EXPECT_EQ(haptics.Count(sdk::HapticKind::HeavyImpact), 2);
  EXPECT_EQ(Mediator().IncomeLevel(), 2);
}

TEST_F(UpgradePanelTest, AVideoOfferDrawnOnAButtonLeftUntappableStillTakesTheTap) {
  // No video is loaded yet when the player pays for Income with their last coins: the wallet then
  // pays for neither upgrade, so the button is drawn as an unaffordable price and stops taking
  // taps. In the next level a video is ready and the same button offers Income for it.
  StartAt(2, 80, "pays,init=0,load=3,video=0.1");
  Tap(IncomeButton());
  ASSERT_EQ(Coins(), 30);
  ASSERT_EQ(Describe(Mediator().IncomeViewModel()), "cash Income 2 125 unaffordable");
  ASSERT_FALSE(IncomeButton().Button->Interactable);

  host->RunSeconds(3.5f);  // the video loads
  WinAndLoadNext();
  host->RunFrames(3);
  ASSERT_EQ(Describe(Mediator().IncomeViewModel()), "video Income 2");
  EXPECT_EQ(DrawnOn(IncomeButton()).rewarded, "FREE <sprite=0>");
  EXPECT_TRUE(DrawnOn(IncomeButton()).takesTaps);

  Tap(IncomeButton());
  host->RunSeconds(0.5f);  // the video plays to its end
  EXPECT_EQ(Mediator().IncomeLevel(), 3);
  EXPECT_EQ(Coins(), 30);
}

TEST_F(UpgradePanelTest, APressOnAButtonBuysWithoutStartingTheRunAndAPressElsewhereStartsIt) {
  StartAt(2, 500);
  Gameplay& gameplay = *LoadedGameplay();
  ASSERT_TRUE(PanelShown()) << "shown in full at once, no fade-in";
  ASSERT_EQ(gameplay.State(), GameplayState::Armed);

  Tap(ArrowButton());
  Tap(IncomeButton());
  host->RunFrames(5);
  EXPECT_EQ(Mediator().ArrowLevel(), 2);
  EXPECT_EQ(Mediator().IncomeLevel(), 2);
  EXPECT_EQ(gameplay.State(), GameplayState::Armed) << "a tap on the panel is not the run's first press";
  EXPECT_TRUE(PanelShown());

  // The bots and most players start with a press in the middle of the screen: it must miss the panel.
  TapAt(Vec2(UiCanvas::REFERENCE_WIDTH * 0.5f, UiCanvas::REFERENCE_HEIGHT * 0.5f));
  EXPECT_EQ(gameplay.State(), GameplayState::Running);
  EXPECT_FALSE(View().TakesInput()) << "the panel stops taking taps as it starts to hide";
  host->RunSeconds(0.05f);
  EXPECT_GT(View().Opacity(), 0.0f) << "still fading out";
  host->RunSeconds(0.1f);
  EXPECT_FALSE(View().GetNode().ActiveInHierarchy()) << "gone after a tenth of a second";
  EXPECT_EQ(Mediator().ArrowLevel(), 2) << "the start press bought nothing";
}

TEST_F(UpgradePanelTest, TheButtonsSitSideBySideInTheLowerHalfClearOfTheBanner) {
  StartAt(2, 0);
  (void)world->GetSystem<UiSystem>().Layout();
  const UiRect arrow = ArrowButton().GetNode().GetComponent<RectTransform>()->ScreenRect();
  const UiRect income = IncomeButton().GetNode().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(arrow.Max.x, income.Min.x);
  EXPECT_FLOAT_EQ(arrow.Min.y, income.Min.y);
  for (const UiRect& r : {arrow, income}) {
    EXPECT_LT(r.Max.y, UiCanvas::REFERENCE_HEIGHT * 0.5f);
    EXPECT_GT(r.Min.y, hud::BANNER_STRIP_HEIGHT);
    EXPECT_GE(r.Width(), UiCanvas::REFERENCE_WIDTH * 0.3f) << "a thumb finds it at arm's length";
    EXPECT_FALSE(r.Contains(Vec2(UiCanvas::REFERENCE_WIDTH * 0.5f, r.Center().y))) << "the swarm stays in view";
  }
}

}  // namespace
}  // namespace quiver::testing
