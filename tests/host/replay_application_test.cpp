// A pointer trace recorded by the headless runner, replayed through the game as the window and the
// page run it (ReplayApplication): the same levels, outcomes, counts, coins and events, frame for
// frame, on a host whose own screen is another size.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game/ReplayApplication.h"
#include "engine/scene/World.h"
#include "game/content/GameFacades.h"
#include "tools/sim/SimRunner.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

std::vector<std::string> Lines(const std::vector<sim::LevelReport>& reports) {
  std::vector<std::string> lines;
  for (const sim::LevelReport& report : reports) lines.push_back(sim::ToJsonLine(report));
  return lines;
}

class ReplayApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameFacades(); }
  void TearDown() override { ResetGameFacades(); }

  // Replays trace in a headless host whose screen is the size of a phone's, not the trace's.
  std::vector<std::string> Replay(const sim::PointerTrace& trace, int32_t levels, FramePacing* pacingAtEnd = nullptr) {
    ResetGameFacades();
    sim::SimOptions options;
    options.Levels = levels;
    std::vector<sim::LevelReport> reports;
    {
      World world;
      HeadlessHost host(world);
      ReplayApplication app(trace, options);
      app.OnLevelReport = [&reports](const sim::LevelReport& r) { reports.push_back(r); };
      EXPECT_FALSE(app.Pacing().Finished);
      host.Boot(app, nullptr, 1170, 2532);
      EXPECT_TRUE(host.RunUntil([&app] { return app.Pacing().Finished; }, 60 * 60 * 3)) << "the replay never ended";
      EXPECT_EQ(app.Error(), "");
      if (pacingAtEnd) *pacingAtEnd = app.Pacing();
    }
    ResetGameFacades();
    return Lines(reports);
  }
};

TEST_F(ReplayApplicationTest, ARecordedRunOfTwoLevelsReplaysToTheSameReportsAsTheRunner) {
  sim::SimOptions options;
  options.Levels = 2;
  options.Bot = "planner";
  options.Seed = 7;
  sim::SimRunner runner(options);
  ASSERT_EQ(runner.Run(), sim::EXIT_RUN_OK) << runner.Error();
  const std::vector<std::string> recorded = Lines(runner.Reports());
  ASSERT_EQ(recorded.size(), 2u);
  const sim::PointerTrace trace = runner.Recorded();
  ASSERT_EQ(trace.Seed, 7u);
  ASSERT_FALSE(trace.Events.empty());

  FramePacing pacing;
  EXPECT_EQ(Replay(trace, 2, &pacing), recorded);
  EXPECT_TRUE(pacing.Finished);
  EXPECT_FLOAT_EQ(pacing.FixedStep, 1.0f / 60.0f);
  // And again, from the trace's text, as another host reads it.
  std::string error;
  const std::optional<sim::PointerTrace> reread = sim::ParsePointerTrace(sim::FormatPointerTrace(trace), error);
  ASSERT_TRUE(reread) << error;
  EXPECT_EQ(Replay(*reread, 2), recorded);
}

TEST_F(ReplayApplicationTest, ATraceWithoutPressesLeavesTheLevelWaitingUntilItsTimeLimit) {
  sim::PointerTrace trace;
  sim::SimOptions options;
  options.LevelTimeLimit = 3.0f;
  std::vector<sim::LevelReport> reports;
  World world;
  HeadlessHost host(world);
  ReplayApplication app(trace, options);
  app.OnLevelReport = [&reports](const sim::LevelReport& r) { reports.push_back(r); };
  host.Boot(app);
  ASSERT_TRUE(host.RunUntil([&app] { return app.Done(); }, 60 * 10));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Outcome, sim::Outcome::NOT_FINISHED);
  EXPECT_EQ(reports[0].Reason, sim::NotFinishedReason::TIME_LIMIT);
}

}  // namespace
}  // namespace quiver
