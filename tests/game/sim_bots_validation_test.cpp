// The level validation's rule on made-up reports, the level file names it takes, and the steering
// bots playing the real game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/LevelCheck.h"
#include "sim_fixture.h"

namespace quiver {
namespace {

using sim::LevelReport;
using sim::LevelVerdict;

LevelReport Report(const char* outcome, const char* reason = "", int32_t arrows = 20) {
  LevelReport r;
  r.Outcome = outcome;
  r.Reason = reason;
  r.ArrowsAtFinish = arrows;
  return r;
}

TEST(SimBotsValidation, ThePlannerMustWinAndFromLevelThreeTheStraightBotMustNot) {
  const char* WON = sim::Outcome::WON;
  const char* LOST = sim::Outcome::LOST;
  const char* OPEN = sim::Outcome::NOT_FINISHED;
  struct Case {
    int32_t Level;
    LevelReport Planner;
    LevelReport Straight;
    LevelVerdict Expected;
    std::string Line;
  };
  const std::vector<Case> cases = {
      {3, Report(WON), Report(LOST, "missed_boss"), LevelVerdict::Pass,
       "ok Level_3.json: planner won, 20 arrows at the finish; straight lost (missed_boss), 20 arrows at the finish"},
      {1, Report(WON), Report(WON), LevelVerdict::Pass, ""},
      {2, Report(WON), Report(WON), LevelVerdict::Pass, ""},
      {3, Report(WON), Report(WON, "", 7), LevelVerdict::Fail,
       "FAIL Level_3.json: the straight bot wins it without steering (won, 7 arrows at the finish)"},
      {1, Report(LOST, "out_of_arrows", 0), Report(LOST), LevelVerdict::Fail,
       "FAIL Level_1.json: the planner bot cannot win it: lost (out_of_arrows), 0 arrows at the finish"},
      {5, Report(LOST, "missed_boss", 9), Report(WON), LevelVerdict::Fail,
       "FAIL Level_5.json: the planner bot cannot win it: lost (missed_boss), 9 arrows at the finish; the straight "
       "bot wins it without steering (won, 20 arrows at the finish)"},
      {4, Report(OPEN, "time_limit"), Report(OPEN, "time_limit"), LevelVerdict::NotFinished,
       "NOT_FINISHED Level_4.json: the planner bot's run has no result (time_limit)"},
      {4, Report(OPEN, "left"), Report(WON), LevelVerdict::Fail, ""},
  };
  for (const Case& c : cases) {
    const std::string file = "Level_" + std::to_string(c.Level) + ".json";
    const sim::LevelJudgement j = sim::JudgeLevel(file, c.Level, c.Planner, c.Straight);
    EXPECT_EQ(j.Verdict, c.Expected) << j.Line;
    if (!c.Line.empty()) {
      EXPECT_EQ(j.Line, c.Line);
    }
  }

  const sim::LevelJudgement pass{LevelVerdict::Pass, "ok"};
  EXPECT_EQ(sim::ValidationExitCode({pass, pass}), 0);
  EXPECT_EQ(sim::ValidationExitCode({pass, {LevelVerdict::NotFinished, "x"}}), 1);
  EXPECT_EQ(sim::ValidationExitCode({{LevelVerdict::Fail, "x"}, pass}), 1);
  EXPECT_EQ(sim::ValidationExitCode({}), 1) << "checking nothing must not pass";
}

TEST(SimBotsValidation, LevelFilesAreTakenByTheirNumber) {
  struct Case {
    const char* Name;
    int32_t Expected;
  };
  const Case cases[] = {{"Level_1.json", 1},   {"Level_20.json", 20}, {"Level_.json", -1}, {"Level_3.json.bak", -1},
                        {"level_3.json", -1},  {"Level_x3.json", -1}, {"README.md", -1},   {"Level_-2.json", -1}};
  for (const Case& c : cases) EXPECT_EQ(sim::LevelNumberOf(c.Name), c.Expected) << c.Name;
}

using SimBotsGameTest = testing::SimTest;

TEST_F(SimBotsGameTest, TheFolderIsValidatedInLevelOrder) {
  for (const char* name : {"Level_10.json", "Level_2.json", "notes.txt"}) WriteText(dir + "/" + name, "{}");
  const std::vector<std::string> files = sim::ListLevelFiles(dir);
  EXPECT_EQ(files, (std::vector<std::string>{"Level_2.json", "Level_10.json"}));
}

// The test level: +1 on the left, +40 on the right, then a minion in the middle of the road, which
// a swarm still on the right rides past.
TEST_F(SimBotsGameTest, TheSteeringBotsSteerIntoTheBigGateOfTheRealGame) {
  struct Case {
    const char* Bot;
    int32_t ArrowsAtFinish;
  };
  const Case cases[] = {{"greedy", 10 + 40}, {"planner", 10 + 40}};
  for (const Case& c : cases) {
    const std::vector<LevelReport> reports = Run(LevelOptions(c.Bot));
    ASSERT_EQ(reports.size(), 1u) << c.Bot;
    ASSERT_TRUE(reports[0].ArrowsAtFinish.has_value()) << c.Bot;
    EXPECT_EQ(*reports[0].ArrowsAtFinish, c.ArrowsAtFinish) << c.Bot;
  }
}

TEST_F(SimBotsGameTest, TheSteeringBotsPlayTheSameRunForTheSameSeed) {
  for (const char* bot : {"greedy", "planner"}) {
    sim::SimOptions options = LevelOptions(bot);
    options.Seed = 11;
    const std::vector<LevelReport> first = Run(options);
    const std::vector<LevelReport> second = Run(options);
    ASSERT_FALSE(first.empty()) << bot;
    EXPECT_EQ(first, second) << bot;
  }
}

}  // namespace
}  // namespace quiver
