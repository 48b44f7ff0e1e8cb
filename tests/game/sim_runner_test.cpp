/*
 * Plays levels through SimRunner and checks the reports, exit codes and files that come out. A
 * test takes options from LevelOptions, changes what it is about and passes them to Run, which
 * returns the reports. Where the error text or the runner itself is needed, the test calls
 * ResetFacades and builds a SimRunner of its own. Bots, recorded traces and the data folder are
 * what the tests vary to steer a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/sim/Bots.h"
#include "tools/sim/PointerTrace.h"
#include "sim_fixture.h"

namespace quiver {
namespace {

using sim::LevelReport;
using SimRunnerTest = testing::SimTest;

std::vector<std::string> EventNames(const LevelReport& report) {
  std::vector<std::string> names;
  for (const sim::LevelEventRecord& e : report.Events) names.push_back(e.Event);
  return names;
}

TEST_F(SimRunnerTest, TheIdleBotLeavesTheLevelWaitingUntilTheLimitAndTheRunEndsNotFinished) {
  for (const bool levelFromFile : {false, true}) {
    SCOPED_TRACE(levelFromFile ? "the test level" : "the game's own first level");
    sim::SimOptions options = LevelOptions("idle");
    if (!levelFromFile) options.LevelFile.clear();
    options.Levels = 3;  // nothing after a level that never ends
    options.LevelTimeLimit = 4.0f;
    const std::vector<LevelReport> reports = Run(options);
    ASSERT_EQ(reports.size(), 1u);
    const LevelReport& r = reports[0];
    EXPECT_EQ(r.RawLevel, 1);
    EXPECT_EQ(r.Scene, "Level_1");
    EXPECT_EQ(r.Outcome, sim::Outcome::NOT_FINISHED);
    EXPECT_EQ(r.Reason, sim::NotFinishedReason::TIME_LIMIT);
    EXPECT_TRUE(r.Events.empty()) << "the ride started without a press";
    EXPECT_FALSE(r.ArrowsAtFinish.has_value());
    // The limit takes effect on a frame boundary, so the time may be off from 4 seconds by one
    // frame of 1/60 s; the 1e-9 absorbs rounding.
    EXPECT_NEAR(r.GameSeconds, 4.0, 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(r.CoinsBefore, r.CoinsAfter);
  }
}

TEST_F(SimRunnerTest, TheStraightBotStartsTheRideAndCrossesTheFinishLine) {
  const std::vector<LevelReport> reports = Run(LevelOptions("straight"));
  ASSERT_EQ(reports.size(), 1u);
  const LevelReport& r = reports[0];
  ASSERT_FALSE(r.Events.empty());
  EXPECT_EQ(r.Events.front().Event, "GameStarted");
  ASSERT_TRUE(r.ArrowsAtFinish.has_value());
  EXPECT_GT(*r.ArrowsAtFinish, 0);
  const std::vector<std::string> names = EventNames(r);
  EXPECT_NE(std::find(names.begin(), names.end(), "PassedFinishLine"), names.end());
  EXPECT_EQ(r.EndType, "standard");
  // Events of the same frame can share a time, so equal neighbours pass and only a step backwards
  // fails.
  for (size_t i = 1; i < r.Events.size(); ++i) EXPECT_LE(r.Events[i - 1].Time, r.Events[i].Time);
}

TEST_F(SimRunnerTest, ARecordedRunReplaysToTheSameReportsEveryTime) {
  const std::string trace = dir + "/run.trace";
  sim::SimOptions record = LevelOptions("random");
  record.Seed = 4242;
  record.Levels = 2;
  record.RecordPath = trace;
  const std::vector<LevelReport> recorded = Run(record);
  ASSERT_EQ(recorded.size(), 2u);

  std::string error;
  const std::optional<sim::PointerTrace> read = sim::ReadPointerTrace(trace, error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->Seed, 4242u);
  EXPECT_GT(read->Events.size(), 4u) << "the random bot should have steered";

  // Neither the bot nor the seed 4242 is given again, so whatever in the run depends on the seed
  // has to take it from the trace.
  sim::SimOptions replay = LevelOptions("idle");  // the trace plays, not the bot
  replay.Levels = 2;
  replay.ReplayPath = trace;
  EXPECT_EQ(Run(replay), recorded);
  // A second replay in the same process shows that the first left nothing behind that changes the
  // result.
  EXPECT_EQ(Run(replay), recorded);
}

TEST_F(SimRunnerTest, TheRandomBotPlaysTheSameRunForTheSameSeed) {
  sim::SimOptions options = LevelOptions("random");
  options.Seed = 99;
  // Both runs take the same options object, so any difference between their reports would come
  // from state outside the options.
  const std::vector<LevelReport> first = Run(options);
  EXPECT_EQ(Run(options), first);
}

// Steers to one side and stays there: the bot interface's steering reaches the gates.
class SideBot : public sim::Bot {
 public:
  explicit SideBot(float side) : _side(side) {}
  [[nodiscard]] std::string Name() const override { return "side"; }
  // With no level up there is nothing to steer, and view.Level must not be dereferenced. Steering
  // is asked for before the level has started as well, so the side is already chosen when the ride
  // begins.
  void Frame(const sim::BotView& view, sim::BotPointer& pointer) override {
    if (!view.Level) return;
    pointer.SteerToward(view, _side);
    if (view.Level->Started()) farthest = std::max(farthest, std::abs(view.Level->MoverX()));
  }
  float farthest = 0.0f;

 private:
  float _side;
};

TEST_F(SimRunnerTest, ABotThatSteersRightTakesTheBigGateAndOneThatSteersLeftTheSmallOne) {
  // Both runs name the "straight" bot, but the SideBot handed over with the options plays instead.
  // The side it steers to is the only difference between the two runs.
  const std::vector<LevelReport> right =
      Run(LevelOptions("straight"), sim::EXIT_RUN_OK, std::make_unique<SideBot>(1.0f));
  const std::vector<LevelReport> left =
      Run(LevelOptions("straight"), sim::EXIT_RUN_OK, std::make_unique<SideBot>(-1.0f));
  ASSERT_EQ(right.size(), 1u);
  ASSERT_EQ(left.size(), 1u);
  // Both counts must be present, because the comparison below dereferences them. The gates lead to
  // 50 and 11 arrows, which are 39 apart, so the margin of 20 leaves room for the minion taking
  // more from one side than from the other.
  ASSERT_TRUE(right[0].ArrowsAtFinish && left[0].ArrowsAtFinish);
  // 10 + 40 against 10 + 1, less what the minion takes from each.
  EXPECT_GT(*right[0].ArrowsAtFinish, *left[0].ArrowsAtFinish + 20);
}

TEST_F(SimRunnerTest, RunsInOneDataFolderContinueEachOther) {
  sim::SimOptions options = LevelOptions("straight");
  // Both runs use this folder, so the second finds what the first one saved.
  options.DataDir = dir + "/player";
  const std::vector<LevelReport> first = Run(options);
  const std::vector<LevelReport> second = Run(options);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  // The coins must really grow here: if they stayed the same, the next check would also pass for a
  // run that saved nothing.
  EXPECT_GT(first[0].CoinsAfter, first[0].CoinsBefore) << "the minion pays coins";
  EXPECT_EQ(second[0].CoinsBefore, first[0].CoinsAfter);
  std::FILE* analytics = std::fopen((options.DataDir + "/analytics.jsonl").c_str(), "r");
  EXPECT_NE(analytics, nullptr);
  // The file is opened just to see that it exists, and fclose must not be given a null pointer.
  if (analytics) std::fclose(analytics);
}

TEST_F(SimRunnerTest, WithLevelsTheRunFollowsTheGameFromLevelToLevel) {
  sim::SimOptions options = LevelOptions("straight");
  options.Levels = 3;
  const std::vector<LevelReport> reports = Run(options);
  ASSERT_EQ(reports.size(), 3u);
  for (const LevelReport& r : reports) {
    EXPECT_FALSE(r.Events.empty());
    EXPECT_EQ(r.Events.front().Event, "GameStarted") << "every level needs a fresh press";
  }
  // Each level starts with the coins the one before ended with.
  EXPECT_EQ(reports[1].CoinsBefore, reports[0].CoinsAfter);
  EXPECT_EQ(reports[2].CoinsBefore, reports[1].CoinsAfter);
}

TEST_F(SimRunnerTest, TheAdsModeReachesTheGameAndTheDefaultIsOneItAccepts) {
  for (const char* mode : {"", "bogus"}) {
    SCOPED_TRACE(mode);
    sim::SimOptions options = LevelOptions("idle");
    // Half a second of an idle level is enough, as only the log is examined.
    options.LevelTimeLimit = 0.5f;
    options.Ads = mode;
    LogCapture capture;
    capture.SetQuiet(true);
    (void)Run(options);
    // Comparing two booleans checks both directions: the message must appear for "bogus" and must
    // not appear for the empty mode.
    EXPECT_EQ(capture.ContainsSubstring("the ads keep their previous settings"), std::string(mode) == "bogus");
  }
}

TEST_F(SimRunnerTest, AScreenshotIsWrittenAtTheMomentAskedFor) {
  sim::SimOptions options = LevelOptions("straight");
  options.ScreenshotPath = dir + "/shot.png";
  options.ScreenshotAt = 1.0f;
  options.ScreenshotWidth = 90;
  options.ScreenshotHeight = 160;
  ResetFacades();
  sim::SimRunner runner(options);
  const int code = runner.Run();
  // Only a failure whose message speaks of the screenshot skips the test, for machines that cannot
  // draw offscreen. A run that fails for another reason goes on to the assertion below.
  if (code != sim::EXIT_RUN_OK && runner.Error().find("screenshot") != std::string::npos) {
    GTEST_SKIP() << "no offscreen GL here: " << runner.Error();
  }
  ASSERT_EQ(code, sim::EXIT_RUN_OK) << runner.Error();
  std::FILE* file = std::fopen(options.ScreenshotPath.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // A PNG file begins with the byte 0x89 and then the letters PNG, so the letters stand at index 1
  // to 3.
  unsigned char magic[4] = {};
  EXPECT_EQ(std::fread(magic, 1, 4, file), 4u);
  std::fclose(file);
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
  EXPECT_EQ(magic[3], 'G');
}

// A bot name that does not exist is a mistake in the options and gives EXIT_USAGE, while a file
// that is missing or has bad contents gives EXIT_RUN_FAILED. In each case the message must name
// the culprit and no report may be left.
TEST_F(SimRunnerTest, BadInputsFailTheRunWithAMessageNamingThem) {
  struct Case {
    const char* Name;
    sim::SimOptions Options;
    int Code;
    const char* Mentions;
  };
  std::vector<Case> cases;
  cases.push_back({"unknown bot", LevelOptions("nobody"), sim::EXIT_USAGE, "no bot named 'nobody'"});
  sim::SimOptions missingTrace = LevelOptions("idle");
  missingTrace.ReplayPath = dir + "/missing.trace";
  cases.push_back({"missing trace", missingTrace, sim::EXIT_RUN_FAILED, "missing.trace"});
  sim::SimOptions badLevel = LevelOptions("idle");
  badLevel.LevelFile = dir + "/bad.json";
  // This text is well-formed JSON, so the refusal has to come from checking what the level
  // contains.
  WriteText(badLevel.LevelFile, R"({"format": 1, "tracks": []})");
  cases.push_back({"level file with problems", badLevel, sim::EXIT_RUN_FAILED, "bad.json"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LogCapture capture;
    capture.SetQuiet(true);
    ResetFacades();
    {
      sim::SimRunner runner(c.Options);
      EXPECT_EQ(runner.Run(), c.Code);
      EXPECT_NE(runner.Error().find(c.Mentions), std::string::npos) << runner.Error();
      EXPECT_TRUE(runner.Reports().empty());
    }
    // The runner's block has ended, so it is destroyed before the facades are reset for the next
    // case.
    ResetFacades();
  }
}

}  // namespace
}  // namespace quiver
