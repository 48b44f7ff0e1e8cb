// The won popup: its labels, when its controls take taps, and what one tap sets off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/popups/WinPopupBuilder.h"
#include "game/ui/FlyingCoins.h"
#include "game/ui/WinPopupRenderer.h"
#include "popup_fixture.h"

namespace quiver::testing {
namespace {

// Drives a single won popup through a whole test; Open renders it again without hiding it first.
// The counters add up across openings, so a test that loops and counts has to clear them.
class WinPopupTest : public PopupTest {
 protected:
  WinPopupTest() : win(BuildWinPopup(*canvas)) {
    win.IsRewardedReady = [this] { return rewardedReady; };
  }

  // The coins have to be in the wallet before Render, which writes the labels from them at once.
  void Open(int32_t heldBack) {
    HoldBackCoins(heldBack);
    win.Render([this] { ++accepted; }, [this] { ++rejected; }, [this] { ++closed; });
  }
  Node& ClaimButton() const { return win.AcceptButton->GetNode(); }
  Node& DeclineButton() const { return win.RejectButtonGroup->GetNode(); }
  // Not the opposite of DeclineHidden: a half-faded control, or one visible but dead to taps,
  // satisfies neither. That lets the delay test rule out a gradual fade.
  [[nodiscard]] bool DeclineShown() const {
    const FadeGroup& g = *win.RejectButtonGroup;
    return g.Alpha == 1.0f && g.Interactable && g.BlocksRaycasts;
  }
  [[nodiscard]] bool DeclineHidden() const {
    const FadeGroup& g = *win.RejectButtonGroup;
    return g.Alpha == 0.0f && !g.Interactable && !g.BlocksRaycasts;
  }

  WinPopupRenderer& win;
  bool rewardedReady = false;
  int accepted = 0;
  int rejected = 0;
  int closed = 0;
};

struct LabelCase {
  int32_t heldBack;
  bool rewardedReady;
  const char* multiplier;  // remote "LevelEndMultiplier", or nullptr for its default
  std::string multiplierText;
  std::string acceptText;
  std::string rejectText;
  bool claimTakesTaps;
};

// The claim offers coins times multiplier: 50 * 3 = 150, 7 * 5 = 35. 2000000000 * 3 does not fit
// an int32_t, so the amount stops at 2147483647. With coins the claim needs a ready video; with
// none it takes taps either way, and the decline label reads NEXT.
TEST_F(WinPopupTest, LabelsAndTheClaimRuleFollowTheHeldBackCoinsAndTheVideo) {
  const std::vector<LabelCase> cases = {
      {50, true, nullptr, "X3", "150<sprite=0>", "50<sprite=0>", true},
      {50, false, nullptr, "X3", "150<sprite=0>", "50<sprite=0>", false},
      {0, false, nullptr, "X3", "0<sprite=0>", "NEXT", true},
      {0, true, nullptr, "X3", "0<sprite=0>", "NEXT", true},
      {7, true, "5", "X5", "35<sprite=0>", "7<sprite=0>", true},
      {2000000000, true, nullptr, "X3", "2147483647<sprite=0>", "2000000000<sprite=0>", true},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.heldBack) + " coins, video " + (c.rewardedReady ? "ready" : "not ready"));
    WalletAPI::ResetForTests();
    // The remote store outlives a case, so the default is written out as 3; otherwise the last
    // case would still see the 5 of the one before.
    SetRemote("LevelEndMultiplier", c.multiplier ? c.multiplier : "3");
    rewardedReady = c.rewardedReady;
    Open(c.heldBack);
    EXPECT_EQ(win.MultiplierLabel->Text, c.multiplierText);
    EXPECT_EQ(win.AcceptAmount->Text, c.acceptText);
    EXPECT_EQ(win.RejectAmount->Text, c.rejectText);
    EXPECT_EQ(win.AcceptButton->Interactable, c.claimTakesTaps);
    const Picture look = ClaimButton().GetComponent<UiImage>()->GetPicture();
    EXPECT_EQ(look, c.claimTakesTaps ? Picture::ButtonEnabled : Picture::ButtonDisabled);
  }
}

// Readiness counts as it was at Render: the claim stays disabled for the whole opening.
TEST_F(WinPopupTest, AVideoThatBecomesReadyAfterOpeningDoesNotWakeTheClaim) {
  Open(50);
  rewardedReady = true;
  RunSeconds(4.0f);
  Tap(ClaimButton());
  EXPECT_FALSE(win.AcceptButton->Interactable);
  EXPECT_EQ(accepted, 0);
}

struct DelayCase {
  const char* remote;  // "DelayNoThanks", nullptr for the default 3 s
  int shownAtFrame;
};

// Frames are the delay times 64: 3 s is 192, 1.5 s is 96. The default case must stay first,
// because a remote value set by one case is still there in the next.
TEST_F(WinPopupTest, TheDeclineControlStaysHiddenForTheDelayThenShowsInOneFrame) {
  const std::vector<DelayCase> cases = {{nullptr, 192}, {"1.5", 96}, {"0.25", 16}};
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.remote ? c.remote : "default");
    if (c.remote) SetRemote("DelayNoThanks", c.remote);
    Open(50);
    EXPECT_TRUE(DeclineHidden());
    host.RunFrames(c.shownAtFrame - 1);
    EXPECT_TRUE(DeclineHidden());
    host.RunFrame();
    EXPECT_TRUE(DeclineShown());
  }
}

// The delay is 192 frames. The first tap ends at frame 130; the second starts after frame 194.
// With no coins a decline reports at once, so the count can be read right after the tap.
TEST_F(WinPopupTest, TheDeclineControlIgnoresTapsWhileHidden) {
  Open(0);
  RunSeconds(2.0f);
  Tap(DeclineButton());
  EXPECT_EQ(rejected, 0);
  RunSeconds(1.0f);
  Tap(DeclineButton());
  EXPECT_EQ(rejected, 1);
}

// The comparison with the copied Random is what proves that no coin flew: after two seconds flown
// coins would be transparent again, so their alpha alone could not tell.
TEST_F(WinPopupTest, DecliningWithNoCoinsMovesOnAtOnceAndFliesNothing) {
  Open(0);
  RunSeconds(4.0f);
  const Random before = Random::Shared();
  win.HandleRejectTapped();
  EXPECT_EQ(rejected, 1);
  Random expected = before;
  EXPECT_EQ(Random::Shared().NextU32(), expected.NextU32()) << "no coin drew a spot";
  RunSeconds(2.0f);
  for (FadeGroup* coin : win.FlyingCoinsReject->Coins) EXPECT_EQ(coin->Alpha, 0.0f);
  EXPECT_EQ(rejected, 1);
}

TEST_F(WinPopupTest, DecliningWithCoinsWaitsForTheCoinsToReachTheTarget) {
  Open(50);
  RunSeconds(4.0f);
  Tap(DeclineButton());
  EXPECT_EQ(rejected, 0);
  host.RunFrames(78);  // the click came in the second frame of the tap: 1.25 s is 79 frames on
  EXPECT_EQ(rejected, 0);
  host.RunFrame();
  EXPECT_EQ(rejected, 1);
  const Vec3 target = win.FlyingCoinTarget->Position();
  for (FadeGroup* coin : win.FlyingCoinsReject->Coins) {
    EXPECT_NEAR(glm::distance(coin->GetNode().Position(), target), 0.0f, 1e-3f);
  }
  RunSeconds(2.0f);
  EXPECT_EQ(rejected, 1);
  EXPECT_EQ(accepted, 0);
}

enum class Control { Claim, Decline };

struct TwoTapsCase {
  const char* name;
  Control first;
  Control second;
  int accepted;
  int rejected;
};

// 50 coins and a ready video make both controls usable, and four seconds outlast the decline
// delay. A decline reports only after its coins' 1.25 s flight, so the counts are read three
// seconds later. The next Render makes the same popup take taps again.
TEST_F(WinPopupTest, TheFirstTapOnEitherControlLeavesThePopupDeadToTaps) {
  const std::vector<TwoTapsCase> cases = {
      {"claim, claim", Control::Claim, Control::Claim, 1, 0},
      {"claim, decline", Control::Claim, Control::Decline, 1, 0},
      {"decline, claim", Control::Decline, Control::Claim, 0, 1},
      {"decline, decline", Control::Decline, Control::Decline, 0, 1},
  };
  rewardedReady = true;
  for (const TwoTapsCase& c : cases) {
    SCOPED_TRACE(c.name);
    accepted = rejected = 0;
    WalletAPI::ResetForTests();
    Open(50);
    RunSeconds(4.0f);
    Tap(c.first == Control::Claim ? ClaimButton() : DeclineButton());
    EXPECT_FALSE(win.TakesInput());
    EXPECT_TRUE(win.BlocksInput()) << "dead, but still swallowing taps";
    Tap(c.second == Control::Claim ? ClaimButton() : DeclineButton());
    RunSeconds(3.0f);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(rejected, c.rejected);
  }
}

// Calls the handlers directly, past the tap routing, so the guard has to sit in the handlers and
// cover both. With no coins a decline that got through would report at once and be counted.
TEST_F(WinPopupTest, ASecondCallOfATapHandlerIsDropped) {
  Open(0);
  win.HandleAcceptTapped();
  win.HandleAcceptTapped();
  win.HandleRejectTapped();
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(rejected, 0);
}

// Both old listeners, the Render argument and the later subscription, raise the same counter, so
// zero shows that the new Render dropped both.
TEST_F(WinPopupTest, RenderReplacesTheCallbacksOfTheLastRender) {
  int oldAccepted = 0;
  win.Render([&] { ++oldAccepted; }, [] {}, [] {});
  win.SubscribeAccepted([&] { ++oldAccepted; });
  Open(0);
  win.HandleAcceptTapped();
  EXPECT_EQ(oldAccepted, 0);
  EXPECT_EQ(accepted, 1);
}

// The burst begins with the first frame step, not inside Render.
TEST_F(WinPopupTest, ConfettiBurstsAsThePopupOpensAndThePopupIsNeverClosedByItself) {
  Open(10);
  EXPECT_TRUE(win.FxConfetti->Particles().empty()) << "before the first frame";
  host.RunFrame();
  EXPECT_FALSE(win.FxConfetti->Particles().empty());
  RunSeconds(10.0f);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(win.GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(win.Opacity(), 1.0f);
}

TEST_F(WinPopupTest, RewardedCoinsFlyFromTheClaimAndReportOnceWhenTheyArrive) {
  Open(50);
  RunSeconds(1.0f);
  int arrived = 0;
  // Called directly rather than by a tap, so the 1.25 s flight is exactly 80 frames from here.
  win.FlyRewardedCoins([&] { ++arrived; });
  host.RunFrames(79);
  EXPECT_EQ(arrived, 0);
  host.RunFrame();
  EXPECT_EQ(arrived, 1);
  RunSeconds(2.0f);
  EXPECT_EQ(arrived, 1);
  for (FadeGroup* coin : win.FlyingCoinsAccept->Coins) {
    EXPECT_EQ(coin->Alpha, 0.0f);
    EXPECT_NEAR(glm::distance(coin->GetNode().Position(), win.FlyingCoinTarget->Position()), 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace quiver::testing
