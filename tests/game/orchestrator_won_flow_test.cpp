// The won and the failed flow of a level: the won popup's claim (a rewarded video that pays, is
// closed early, fails, or is not there) and decline, the payouts and the 0.25 s real-time wait
// before the next level; the lose popup and the restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "orchestrator_fixture.h"

namespace quiver::testing {
namespace {

class WonFlowTest : public OrchestratorTest {
 protected:
  // Every credited payout goes into the record as "paid:N"; from that moment the game's clock
  // stands still, so whatever follows must run on real time.
  void RecordPayouts(bool freezeGameTime) {
    WalletAPI::Instance().OnWalletUpdated.Subscribe([this, freezeGameTime](WalletUpdate update) {
      Note("paid:" + std::to_string(update.To - update.From));
      if (freezeGameTime) world->SetTimeScale(0.0f);
    });
  }
  // The video's closing and failure as the ad service reports them (heard after the facade).
  void RecordVideoReports() {
    Ads().OnRewardedVideoClosed.Subscribe([this](const std::string&) { Note("video:closed"); });
    Ads().OnRewardedFailed.Subscribe([this](const std::string&, const std::string&) { Note("video:failed"); });
  }
  bool RunUntilNext(float seconds = 20.0f) {
    return host->RunUntil([this] { return Count("next") > 0; }, static_cast<int>(seconds / STEP));
  }
};

struct ClaimCase {
  const char* what;
  const char* ads;         // the rewarded video's scripted outcome
  bool claimWithoutVideo;  // the claim control takes the tap though no video is ready
  std::vector<std::string> order;
};

TEST_F(WonFlowTest, ClaimingPaysTheMultipliedCoinsOnlyWhenTheVideoPaysAndAlwaysMovesOnOnce) {
  const ClaimCase cases[] = {
      {"the video pays", "pays", false, {"finished", "claimed", "video:closed", "paid:120", "next"}},
      {"the video is closed early", "closes-early", false, {"finished", "claimed", "next", "video:closed"}},
      {"the video fails", "fails", false, {"finished", "claimed", "next", "video:failed"}},
      {"no video is there", "unavailable", true, {"finished", "claimed", "next"}},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartAds(c.ads);
    RecordVideoReports();
    BuildLevel();
    if (c.claimWithoutVideo) win->IsRewardedReady = [] { return true; };
    HoldBackCoins(40);
    RecordPayouts(true);
    const int32_t before = WalletAPI::Instance().Coins();
    bool videoShowingAtClaim = true;
    gameplay->OnClaimedLevelEndMultiplyOffer.Subscribe([&] {
      videoShowingAtClaim = Ads().Showing() != sdk::FullScreenAd::None || Ads().Asked().RewardedVideosShown > 0;
    });

    gameplay->StartLevelWonFlow();
    EXPECT_TRUE(win->GetNode().ActiveInHierarchy()) << "the won popup opens with the win";
    host->RunSeconds(1.0f);  // the popup's fade-in
    Tap(ClaimControl());
    ASSERT_TRUE(RunUntilNext());
    host->RunSeconds(1.0f);  // nothing more comes

    EXPECT_EQ(Names(events), c.order);
    EXPECT_FALSE(videoShowingAtClaim) << "the claim is announced before any video plays";
    const bool paid = Count("paid:120") == 1;
    EXPECT_EQ(WalletAPI::Instance().Coins() - before, paid ? 120 : 0);
    if (paid) {
      const double wait = *TimeOf("next") - *TimeOf("paid:120");
      EXPECT_NEAR(wait, 0.25, STEP + 1e-9) << "the next level waits 0.25 s of real time after the payment";
    } else {
      const std::optional<double> report =
          TimeOf(c.claimWithoutVideo ? "claimed" : (Count("video:failed") ? "video:failed" : "video:closed"));
      ASSERT_TRUE(report);
      EXPECT_DOUBLE_EQ(*TimeOf("next"), *report) << "no reward: the next level is asked for at once";
    }
  }
}

struct DeclineCase {
  int32_t heldBack;
  const char* payout;
};

TEST_F(WonFlowTest, DecliningPaysThePlainCoinsAndAsksForTheNextLevelAQuarterSecondOfRealTimeLater) {
  const DeclineCase cases[] = {{40, "paid:40"}, {0, "paid:0"}, {7, "paid:7"}};
  for (const DeclineCase& c : cases) {
    SCOPED_TRACE(c.heldBack);
    TearDown();
    SetUp();
    StartAds("pays");
    BuildLevel();
    HoldBackCoins(c.heldBack);
    RecordPayouts(true);
    const int32_t before = WalletAPI::Instance().Coins();

    gameplay->StartLevelWonFlow();
    host->RunSeconds(3.0f + 2.0f * STEP);  // "DelayNoThanks": the decline control shows after 3 s
    Tap(DeclineControl());
    ASSERT_TRUE(RunUntilNext());
    host->RunSeconds(1.0f);

    EXPECT_EQ(Names(events), (std::vector<std::string>{"finished", c.payout, "next"}));
    EXPECT_EQ(WalletAPI::Instance().Coins() - before, c.heldBack);
    EXPECT_EQ(WalletAPI::Instance().TemporaryCoins(), 0);
    const double wait = *TimeOf("next") - *TimeOf(c.payout);
    // A payment made by a tap (no coins to fly) lands before the frame's tween step, which then
    // counts that frame already: the wait is 0.25 s to within one frame.
    EXPECT_NEAR(wait, 0.25, STEP + 1e-9);
    EXPECT_EQ(Ads().Asked().RewardedVideosShown, 0);
  }
}

TEST_F(WonFlowTest, TheMultiplierIsTheRemoteOneAndTheWalletsOwnFactorAppliesOnTop) {
  struct Case {
    const char* multiplier;
    float walletFactor;
    int32_t gained;
  };
  const Case cases[] = {{"3", 1.0f, 120}, {"5", 1.0f, 200}, {"3", 2.0f, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.multiplier) + " x wallet " + std::to_string(c.walletFactor));
    TearDown();
    SetUp();
    SetRemote("LevelEndMultiplier", c.multiplier);
    StartAds("pays");
    BuildLevel();
    HoldBackCoins(40);
    const int32_t before = WalletAPI::Instance().Coins();
    WalletAPI::Instance().Multiplier = c.walletFactor;
    gameplay->StartLevelWonFlow();
    host->RunSeconds(1.0f);
    Tap(ClaimControl());
    ASSERT_TRUE(RunUntilNext());
    EXPECT_EQ(WalletAPI::Instance().Coins() - before, c.gained);
  }
}

TEST_F(WonFlowTest, TheVideoIsShownForTheRawLevelJustWonEvenIfTheStoredLevelMovesOnBeforeTheClaim) {
  struct Case {
    int32_t stored;  // 0: a fresh install, no level stored yet
    int32_t handed;
  };
  const Case cases[] = {{0, 1}, {7, 7}, {25, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TearDown();
    SetUp();
    if (c.stored > 0) SetRawLevel(c.stored);
    StartAds("pays");
    BuildLevel();
    HoldBackCoins(10);
    gameplay->StartLevelWonFlow();
    SetRawLevel(99);  // say the quit handler counted the level as left meanwhile
    host->RunSeconds(1.0f);
    Tap(ClaimControl());
    EXPECT_EQ(AdsAPI::LastRewardedVideoWatched(), c.handed);
    ASSERT_TRUE(RunUntilNext());
  }
}

TEST_F(WonFlowTest, TheWonPopupOpensAfterTheLevelIsAnnouncedAsFinished) {
  StartAds("pays");
  BuildLevel();
  bool popupOpenAtFinished = true;
  gameplay->OnLevelFinished.Subscribe([&] { popupOpenAtFinished = win->GetNode().ActiveInHierarchy(); });
  gameplay->StartLevelWonFlow();
  EXPECT_FALSE(popupOpenAtFinished);
  EXPECT_TRUE(win->GetNode().ActiveInHierarchy());
  EXPECT_EQ(gameplay->State(), GameplayState::Won);
}

TEST_F(WonFlowTest, TappingBothControlsAnswersOnlyOnce) {
  StartAds("pays");
  BuildLevel();
  HoldBackCoins(40);
  RecordPayouts(false);
  gameplay->StartLevelWonFlow();
  host->RunSeconds(3.0f + 2.0f * STEP);
  Tap(DeclineControl());
  Tap(ClaimControl());
  win->HandleAcceptTapped();
  ASSERT_TRUE(RunUntilNext());
  host->RunSeconds(8.0f);
  EXPECT_EQ(Names(events), (std::vector<std::string>{"finished", "paid:40", "next"}));
}

TEST_F(WonFlowTest, AVideoThatReportsAfterItsLevelIsGoneChangesNothing) {
  StartAds("pays");
  BuildLevel();
  HoldBackCoins(40);
  gameplay->StartLevelWonFlow();
  host->RunSeconds(1.0f);
  Tap(ClaimControl());
  ASSERT_TRUE(AdsAPI::IsWaitingForRewardedVideo());
  const int32_t before = WalletAPI::Instance().Coins();
  world->FindByName("Level")->Destroy();
  host->RunSeconds(8.0f);  // the video ends and pays with nobody left to hear it
  EXPECT_EQ(WalletAPI::Instance().Coins(), before);
  EXPECT_EQ(Names(events), (std::vector<std::string>{"finished", "claimed"}));
}

// -- the failed flow --

struct FailCase {
  LevelFailReason reason;
  int32_t arrows;
  const char* failed;
};

TEST_F(WonFlowTest, FailingAnnouncesTheFailureThenOpensTheLosePopupWhoseRetryRestartsOnce) {
  const FailCase cases[] = {
      {LevelFailReason::out_of_arrows, 0, "failed:out_of_arrows:0"},
      {LevelFailReason::missed_boss, 12, "failed:missed_boss:12"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.failed);
    TearDown();
    SetUp();
    BuildLevel();
    bool popupOpenAtFailure = true;
    gameplay->OnLevelFailed.Subscribe(
        [&](LevelFailReason, int32_t) { popupOpenAtFailure = lose->GetNode().ActiveInHierarchy(); });
    gameplay->StartLevelFailFlow(c.reason, c.arrows);
    EXPECT_FALSE(popupOpenAtFailure);
    EXPECT_TRUE(lose->GetNode().ActiveInHierarchy());
    EXPECT_EQ(Names(events), (std::vector<std::string>{c.failed, "levelFailed"}));

    host->RunSeconds(1.0f);  // fade-in
    Tap(RetryControl());
    host->RunSeconds(1.0f);  // fade-out, then the restart
    LogCapture log;
    log.SetQuiet(true);
    lose->Hide();  // a second close, as a stray call would make it
    host->RunSeconds(1.0f);
    EXPECT_EQ(Names(events), (std::vector<std::string>{c.failed, "levelFailed", "restart"}));
    EXPECT_EQ(gameplay->State(), GameplayState::Restarting);
  }
}

}  // namespace
}  // namespace quiver::testing
