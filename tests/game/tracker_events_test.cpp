// What the tracker reports for the level flow and the upgrades, read back as the lines the
// analytics stand-in records.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/base/GameEnums.h"
#include "game/economy/WalletAPI.h"
#include "game/ui/WinPopupRenderer.h"
#include "tracker_fixture.h"

namespace quiver {
namespace {

using Lines = std::vector<std::string>;
using testing::TrackerGameTest;

class TrackerTest : public TrackerGameTest {};

// One thing the level does, as its Gameplay raises it.
struct Step {
  enum Kind { RunStarts, PassesFinishLine, Won, Fails, ClaimTapped } kind;
  // Read by PassesFinishLine and Fails; the other kinds ignore it.
  int32_t arrows = 0;
  // Read by Fails alone.
  LevelFailReason reason = LevelFailReason::out_of_arrows;
};

// A stored level of 0 is reported as 1. A failure sends level_failed first and then an event named
// after its reason, which carries the arrow count for missed bosses but not for running out of
// arrows. An attribution token holds the level padded to three digits, so level 20 gives lvl020.
TEST_F(TrackerTest, EachStepOfALevelSendsItsEventsWithTheRawLevel) {
  struct Case {
    const char* name;
    int32_t rawLevel;
    std::vector<Step> steps;
    Lines expected;
  };
  const Case cases[] = {
      {"a new player's first level, won",
       0,
       {{Step::RunStarts}, {Step::PassesFinishLine, 37}, {Step::Won}},
       {Started(1), Custom("rw_incremental", 1, "total", 0), Custom("passed_finish_line", 1, "arrows", 37),
        Completed(1)}},
      {"bosses still standing after the throw",
       6,
       {{Step::RunStarts}, {Step::PassesFinishLine, 12}, {Step::Fails, 12, LevelFailReason::missed_boss}},
       {Started(6), Custom("rw_incremental", 6, "total", 0), Custom("passed_finish_line", 6, "arrows", 12), Failed(6),
        Custom("fail_missed_bosses", 6, "arrows", 12)}},
      {"out of arrows on the track",
       3,
       {{Step::RunStarts}, {Step::Fails, 0, LevelFailReason::out_of_arrows}},
       {Started(3), Custom("rw_incremental", 3, "total", 0), Failed(3), Custom("fail_out_of_arrows", 3)}},
      {"a failure of an unknown reason sends only level failed",
       3,
       {{Step::Fails, 4, static_cast<LevelFailReason>(9)}},
       {Failed(3)}},
      {"winning a milestone level also sends its attribution token",
       20,
       {{Step::Won}},
       {Completed(20), Attribution("lvl020")}},
      {"the level after a milestone sends no attribution", 21, {{Step::Won}}, {Completed(21)}},
      {"the first milestone", 10, {{Step::Won}}, {Completed(10), Attribution("lvl010")}},
      {"the last milestone", 50, {{Step::Won}}, {Completed(50), Attribution("lvl050")}},
      {"past the last milestone", 60, {{Step::Won}}, {Completed(60)}},
      {"the claim of the won popup", 9, {{Step::Won}, {Step::ClaimTapped}}, {Completed(9), Custom("rw_claimx3", 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, not once per case. Tearing down first and
    // setting up again gives each case its own game, and leaves the last one for the framework to
    // tear down.
    TearDown();
    SetUp();
    StartAt(c.rawLevel);
    // Booting already reports a level start, as the raw level 25 test shows, and that line is not
    // part of what a case expects.
    ForgetLines();
    Gameplay& level = Level();
    // The steps raise the level's events directly, so a case needs no run to be played and can use
    // a reason that is not in the enum.
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::RunStarts:
          level.OnGameStarted.Raise();
          break;
        case Step::PassesFinishLine:
          level.RaisePassedFinishLine(step.arrows);
          break;
        case Step::Won:
          level.RaiseLevelFinished();
          break;
        case Step::Fails:
          level.OnLevelFailed.Raise(step.reason, step.arrows);
          break;
        case Step::ClaimTapped:
          level.RaiseClaimedLevelEndMultiplyOffer();
          break;
      }
    }
    // Compares the whole list, so a wrong order or an extra event fails as well as a missing one.
    EXPECT_EQ(Recorded(), c.expected);
  }
}

TEST_F(TrackerTest, AStoredRawLevel25StartsAsLevel8AndItsRunAs25) {
  // The lines are not forgotten here, because the report made while booting is itself under test.
  StartAt(25);
  EXPECT_EQ(Recorded(), (Lines{Started(8)})) << "the start-up report is the loader's, with the current level";
  Level().OnGameStarted.Raise();
  EXPECT_EQ(Recorded(), (Lines{Started(8), Started(25), Custom("rw_incremental", 25, "total", 0)}));
}

TEST_F(TrackerTest, ANewPlayersFirstPressReportsTheStartOfLevel1) {
  StartAt(0);
  // Drops the start reported while booting, so the Started(1) below can only come from the press.
  ForgetLines();
  // A press without a release: the run starts as the finger goes down.
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
  host->RunFrame();
  EXPECT_EQ(Recorded(), (Lines{Started(1), Custom("rw_incremental", 1, "total", 0)}));
}

TEST_F(TrackerTest, ARestartedLevelReportsItsStartAgain) {
  StartAt(5);
  Level().OnGameStarted.Raise();
  Level().OnLevelFailed.Raise(LevelFailReason::out_of_arrows, 0);
  Level().RaiseRestartLevelRequested();
  FinishLevelChange();
  ForgetLines();
  // Level() asks for the loaded gameplay on each call, so this raises the event on the level that
  // is loaded after the restart.
  Level().OnGameStarted.Raise();
  EXPECT_EQ(Recorded(), (Lines{Started(5), Custom("rw_incremental", 5, "total", 0)}));
}

// One tracker serves both levels, so it must go over to raw level 8 once level 7 is won, for the
// run start and for the claim alike.
TEST_F(TrackerTest, TheNextLevelsEventsCarryItsOwnRawLevel) {
  StartAt(7);
  WinAndLoadNext();
  ForgetLines();
  Level().OnGameStarted.Raise();
  Level().RaiseClaimedLevelEndMultiplyOffer();
  EXPECT_EQ(Recorded(), (Lines{Started(8), Custom("rw_incremental", 8, "total", 0), Custom("rw_claimx3", 8)}));
}

TEST_F(TrackerTest, TheClaimIsReportedAtTheTapEvenWhenNoVideoPlays) {
  StartAt(4, 0, ADS_FAIL);
  Level().StartLevelWonFlow();
  host->RunFrames(30);  // the popup fades in
  ForgetLines();
  Level().WinPopupRenderer->HandleAcceptTapped();
  // No frame has run since the tap, so the event is sent by the tap itself and does not wait for
  // the video's outcome.
  EXPECT_EQ(Recorded(), (Lines{Custom("rw_claimx3", 4)}));
  host->RunFrames(60);
  EXPECT_EQ(Recorded(), (Lines{Custom("rw_claimx3", 4)})) << "the failed video adds nothing";
}

// The event's name joins the payment and the upgrade, and its level is the raw level 4; the 2
// raised with the payment appears in no line. The unknown payment sends nothing, yet the run start
// still reports a total of 1.
TEST_F(TrackerTest, EachUpgradeSendsItsEventByPaymentAndCountsTowardTheRunStart) {
  struct Case {
    const char* name;
    bool arrow;
    PaymentType payment;
    Lines expected;
  };
  const Case cases[] = {
      {"arrows for coins", true, PaymentType::cash, {Custom("cash_arrow", 4)}},
      {"arrows for a video", true, PaymentType::rewarded_video, {Custom("rw_arrow", 4)}},
      {"income for coins", false, PaymentType::cash, {Custom("cash_income", 4)}},
      {"income for a video", false, PaymentType::rewarded_video, {Custom("rw_income", 4)}},
      {"a payment of no known kind is counted, not named", false, static_cast<PaymentType>(7), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartAt(4);
    ForgetLines();
    // Held by reference so that Raise runs on the mediator's own event, the one the tracker
    // listens to.
    auto& event = c.arrow ? Mediator().OnArrowUpgraded : Mediator().OnIncomeUpgraded;
    event.Raise(c.payment, 2);
    EXPECT_EQ(Recorded(), c.expected);
    // Clears the recorded lines only. The tracker's own count stays, which is why the run start
    // below reports 1.
    ForgetLines();
    Level().OnGameStarted.Raise();
    EXPECT_EQ(Recorded(), (Lines{Started(4), Custom("rw_incremental", 4, "total", 1)}));
  }
}

TEST_F(TrackerTest, IncomeForCoinsThenForTheVideoOfferIsReportedAsTwoUpgradesAtTheRunStart) {
  StartAt(4, 0, ADS_PAY);
  // Just enough for one income upgrade: afterwards the wallet pays for neither, so the same upgrade
  // is offered again for a video.
  WalletAPI::Instance().UpdateCoins(Mediator().IncomeUpgradeCost());
  ForgetLines();
  Mediator().HandleIncomeTapped();  // paid with coins
  // A coin purchase is reported within the tap, without a frame in between.
  EXPECT_EQ(Recorded(), (Lines{Custom("cash_income", 4)}));
  Mediator().HandleIncomeTapped();  // the same upgrade again, offered for a video
  // The video upgrade is reported only once the video has paid, 0.1 s in, so frames have to run
  // until the second line appears.
  ASSERT_TRUE(host->RunUntil([this] { return Recorded().size() == 2; }, 120)) << "the video never paid";
  EXPECT_EQ(Recorded(), (Lines{Custom("cash_income", 4), Custom("rw_income", 4)}));

  ForgetLines();
  Level().OnGameStarted.Raise();
  // Both kinds of payment go into one total: one for coins and one for the video make 2.
  EXPECT_EQ(Recorded(), (Lines{Started(4), Custom("rw_incremental", 4, "total", 2)}));
  Level().RaiseRestartLevelRequested();
  FinishLevelChange();
  ForgetLines();
  Level().OnGameStarted.Raise();
  EXPECT_EQ(Recorded(), (Lines{Started(4), Custom("rw_incremental", 4, "total", 0)})) << "the count starts over";
}

// Without the upgrades in the scene the tracker still reports runs, with nothing counted.
TEST(TrackerWithoutUpgrades, RunsReportATotalOfZeroAndNothingBreaks) {
  World world;
  Node& node = world.CreateNode("Tracker");
  // The tracker is added while its node is off and wakes when the node is switched on, with none
  // of its links set.
  node.SetActive(false);
  Tracker& tracker = node.AddComponent<Tracker>();
  node.SetActive(true);  // no level loader, no upgrades
  // Called directly, since there is no level here whose start could trigger it.
  tracker.TrackTotalIncremental();
  const auto& events = world.GetSystem<sdk::Services>().Recorder().Events();
  // Guards the access to events[0], and shows that waking up recorded nothing. With no level
  // loaded the event carries level 0, not the 1 of a new player.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(sdk::ToJsonLine(events[0]),
            R"({"kind":"custom","name":"rw_incremental","level":0,"parameters":{"total":0}})");
}

}  // namespace
}  // namespace quiver
