// The level validation's rules on made-up reports, the level file names it takes, and the steering
// bots playing the real game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/LevelCheck.h"
#include "sim_fixture.h"

namespace quiver {
namespace {

using sim::LevelReport;
using sim::LevelVerdict;

// Made-up rides from this helper are gathered into a LevelRides, a list of levels or a
// WholeGameRun and handed to the three judges, whose verdicts and lines are compared with tables
// of cases. The tables start from input that keeps the rules and change a little of it, so a case
// shows what its change brings about. The fixture tests at the end leave made-up data behind: they
// list a real folder and let the greedy and planner bots play the test level through SimRunner.
// The defaults, 20 arrows and 30 s, lie inside the judged limits, so a case names just what it is
// about.
LevelReport Report(const char* outcome, const char* reason = "", int32_t arrows = 20, double seconds = 30.0) {
  LevelReport r;
  r.Outcome = outcome;
  r.Reason = reason;
  r.ArrowsAtFinish = arrows;
  r.GameSeconds = seconds;
  return r;
}

// These are the simulator's own strings, so the made-up rides cannot drift from the spelling the
// judges compare with.
constexpr const char* WON = sim::Outcome::WON;
constexpr const char* LOST = sim::Outcome::LOST;
constexpr const char* OPEN = sim::Outcome::NOT_FINISHED;

// A level of the given number that keeps every rule: the planner wins in 30 s, the straight ride
// loses, the greedy bot wins, and winsOfTwenty random rides are won.
sim::LevelRides GoodLevel(int32_t level, int32_t winsOfTwenty) {
  sim::LevelRides r;
  r.Level = level;
  // The judges' lines begin with this name after the verdict, so it has to have the form that the
  // expected lines spell out, such as Level_3.json.
  r.FileName = "Level_" + std::to_string(level) + ".json";
  r.Planner = Report(WON);
  // A lost straight ride suits levels 1 and 2 as well, where winning is allowed but not required:
  // GoodLevel(1, 16) passes with it.
  r.Straight = Report(LOST, "missed_boss");
  r.Greedy = Report(WON);
  // The won rides come first, so the last ride is a lost one unless all are won. winsOfTwenty has
  // to fit the level, at least 16 on levels 1 and 2 and at most 5 from level 16 on; otherwise the
  // random rule breaks too and adds a judgement to the case.
  for (int32_t i = 0; i < sim::RANDOM_RIDES; ++i) r.Random.push_back(Report(i < winsOfTwenty ? WON : LOST));
  return r;
}

// One judgement a case waits for. A case of JudgeLevel or JudgeAcrossLevels with an empty list of
// these expects a pass, since those two return nothing when no rule is broken.
struct Expected {
  LevelVerdict Verdict;
  std::string Line;  // the whole line, or empty to check only the verdict
};

void ExpectJudgements(const std::vector<sim::LevelJudgement>& got, const std::vector<Expected>& expected) {
  // The sizes must match before the loop, which reads expected at got's positions and would run
  // past its end on a longer result. A failure leaves this helper alone, so the caller still goes
  // on to its next case. The message tests for an empty vector first because front() on one is
  // undefined.
  ASSERT_EQ(got.size(), expected.size()) << (got.empty() ? "no judgement" : got.front().Line);
  for (size_t i = 0; i < got.size(); ++i) {
    // Judgements are paired by position, so the order in which the rules report is checked along
    // with the verdicts.
    EXPECT_EQ(got[i].Verdict, expected[i].Verdict) << got[i].Line;
    if (!expected[i].Line.empty()) {
      EXPECT_EQ(got[i].Line, expected[i].Line);
    }
  }
}

// An open random ride counts as a possible win. GoodLevel(2, 15) with its last ride open has 15
// wins and one unknown; 16 of 20 would reach 0.80, so the verdict is NotFinished, where 15 wins
// and 5 losses give Fail.
TEST(SimBotsValidation, EachLevelIsJudgedRuleByRuleOneLineForEachRuleBroken) {
  struct Case {
    const char* Name;
    sim::LevelRides Level;
    std::vector<Expected> Expect;
  };
  // The level comes in by value, so the change touches a copy and the result can stand inside the
  // initialiser list below. change is auto because each lambda has a type of its own.
  const auto with = [](sim::LevelRides level, auto change) {
    change(level);
    return level;
  };
  // Limits are tried on both sides and belong to the allowed range: 25.0 s passes and 24.99 fails,
  // 45.0 passes and 45.01 fails. The random share does the same, with 16 of 20 (0.80) enough on
  // level 1 and 15 not, and 5 of 20 (0.25) allowed on level 16 while 6 of 20 (0.30) is too many on
  // level 20.
  const std::vector<Case> cases = {
      {"a level keeping every rule passes", GoodLevel(3, 10), {}},
      {"on levels 1 and 2 the straight ride may win",
       with(GoodLevel(2, 20), [](sim::LevelRides& l) { l.Straight = Report(WON); }),
       {}},
      {"from level 3 a straight win fails",
       with(GoodLevel(3, 10), [](sim::LevelRides& l) { l.Straight = Report(WON, "", 7); }),
       {{LevelVerdict::Fail,
         "FAIL Level_3.json: the straight ride must lose from level 3 on (winning must take steering): won, 7 arrows "
         "at the "
         "finish"}}},
      {"a planner that loses fails",
       with(GoodLevel(1, 20), [](sim::LevelRides& l) { l.Planner = Report(LOST, "out_of_arrows", 0); }),
       {{LevelVerdict::Fail,
         "FAIL Level_1.json: the planner must win it: lost (out_of_arrows), 0 arrows at the finish"}}},
      {"two rules broken give two lines, in rule order",
       with(GoodLevel(5, 0),
            [](sim::LevelRides& l) {
              // The planner's rule reports ahead of the straight ride's. The second expectation
              // has no text, so just its verdict is compared.
              l.Planner = Report(LOST, "missed_boss", 9);
              l.Straight = Report(WON);
            }),
       {{LevelVerdict::Fail, "FAIL Level_5.json: the planner must win it: lost (missed_boss), 9 arrows at the finish"},
        {LevelVerdict::Fail, ""}}},
      {"rides with no result are not finished, not failed",
       with(GoodLevel(4, 0),
            [](sim::LevelRides& l) {
              // An open ride proves neither a win nor a loss, so the rule that wants a win and the
              // rule that wants a loss both answer NotFinished. The ride's reason ends up in the
              // line.
              l.Planner = Report(OPEN, "time_limit");
              l.Straight = Report(OPEN, "time_limit");
            }),
       {{LevelVerdict::NotFinished,
         "NOT_FINISHED Level_4.json: the planner must win it, but its ride has no result (time_limit)"},
        {LevelVerdict::NotFinished, ""}}},
      {"no result beside a plain failure still fails",
       with(GoodLevel(4, 0),
            [](sim::LevelRides& l) {
              // Verdicts are settled rule by rule: the planner's open ride gives NotFinished, the
              // straight win gives Fail, and neither hides the other.
              l.Planner = Report(OPEN, "left");
              l.Straight = Report(WON);
            }),
       {{LevelVerdict::NotFinished, ""}, {LevelVerdict::Fail, ""}}},
      {"a planner below 25 game seconds is too quick",
       with(GoodLevel(3, 0), [](sim::LevelRides& l) { l.Planner.GameSeconds = 24.99; }),
       {{LevelVerdict::Fail, "FAIL Level_3.json: the planner must take 25.00 to 45.00 game seconds: it takes 24.99"}}},
      {"25 game seconds is inside",
       with(GoodLevel(3, 0), [](sim::LevelRides& l) { l.Planner.GameSeconds = 25.0; }),
       {}},
      {"45 game seconds is inside",
       with(GoodLevel(7, 0), [](sim::LevelRides& l) { l.Planner.GameSeconds = 45.0; }),
       {}},
      {"above 45 game seconds is too slow",
       with(GoodLevel(7, 0), [](sim::LevelRides& l) { l.Planner.GameSeconds = 45.01; }),
       {{LevelVerdict::Fail, ""}}},
      {"a lost planner is not also judged on its time",
       with(GoodLevel(7, 0), [](sim::LevelRides& l) { l.Planner = Report(LOST, "missed_boss", 3, 10.0); }),
       {{LevelVerdict::Fail, ""}}},
      {"the greedy bot must win level 2",
       with(GoodLevel(2, 20), [](sim::LevelRides& l) { l.Greedy = Report(LOST, "missed_boss"); }),
       {{LevelVerdict::Fail,
         "FAIL Level_2.json: the greedy bot must win levels 1 to 2: lost (missed_boss), 20 arrows at the finish"}}},
      {"a greedy ride with no result on level 1 is not finished",
       with(GoodLevel(1, 20),
            [](sim::LevelRides& l) { l.Greedy = Report(OPEN, "the ride crashed (signal 11, SIGSEGV)"); }),
       {{LevelVerdict::NotFinished, ""}}},
      {"the greedy bot may lose level 3",
       with(GoodLevel(3, 0), [](sim::LevelRides& l) { l.Greedy = Report(LOST); }),
       {}},
      {"16 of 20 random wins on level 1 is enough", GoodLevel(1, 16), {}},
      {"15 of 20 random wins on level 1 is not",
       GoodLevel(1, 15),
       {{LevelVerdict::Fail,
         "FAIL Level_1.json: the random bots must win at least 0.80 of their rides on levels 1 to 2: they win 15 of 20 "
         "(0.75)"}}},
      {"random rides with no result that could have made the share are not finished",
       with(GoodLevel(2, 15), [](sim::LevelRides& l) { l.Random.back() = Report(OPEN, "time_limit"); }),
       {{LevelVerdict::NotFinished, ""}}},
      {"5 of 20 random wins from level 16 on is allowed", GoodLevel(16, 5), {}},
      {"6 of 20 random wins on level 20 is too many",
       GoodLevel(20, 6),
       {{LevelVerdict::Fail,
         "FAIL Level_20.json: the random bots must win at most 0.25 of their rides from level 16 on: they win 6 of 20 "
         "(0.30)"}}},
      {"levels 3 to 15 have no random limit", GoodLevel(15, 20), {}},
      {"a missing level fails once, naming why, and no ride is judged",
       with(sim::LevelRides{},
            [](sim::LevelRides& l) {
              // This level starts from an empty LevelRides with no outcomes and no random rides. A
              // filled Problems has to end the judging early, or those blanks would add judgements
              // of their own to the one expected.
              l.Level = 9;
              l.FileName = "Level_9.json";
              l.Problems = {"it is missing from levels"};
            }),
       {{LevelVerdict::Fail, "FAIL Level_9.json: every level must exist and build: it is missing from levels"}}},
  };
  for (const Case& c : cases) {
    // The checks fail inside ExpectJudgements, whose source position is the same for every case;
    // the trace adds the name of the row.
    SCOPED_TRACE(c.Name);
    ExpectJudgements(sim::JudgeLevel(c.Level), c.Expect);
  }
}

// This rule looks at the levels together, counting greedy losses from level 6 to 20. Losing levels
// 1 to 7 therefore counts as two losses, 6 and 7, and fails.
TEST(SimBotsValidation, TheGreedyBotMustLoseAtLeastFiveOfTheLaterLevels) {
  // Levels 1 to 20, the greedy bot losing the levels listed (and no result on those in open).
  const auto levels = [](std::vector<int32_t> lost, std::vector<int32_t> open = {}, std::vector<int32_t> missing = {}) {
    std::vector<sim::LevelRides> all;
    for (int32_t n = 1; n <= 20; ++n) {
      // No random wins would break the random rule on levels 1 and 2 in JudgeLevel, but
      // JudgeAcrossLevels does not look at it: the five-loss case passes with these same levels.
      sim::LevelRides level = GoodLevel(n, 0);
      for (int32_t l : lost)
        if (l == n) level.Greedy = Report(LOST);
      // Open levels are set after lost ones, so a level named in both lists ends up open.
      for (int32_t o : open)
        if (o == n) level.Greedy = Report(OPEN, "time_limit");
      // A missing level keeps the greedy result given above. In the case with level 20 both lost
      // and missing, five losses are listed and four count, which is one too few.
      for (int32_t m : missing)
        if (m == n) level.Problems = {"it is missing"};
      all.push_back(level);
    }
    return all;
  };
  struct Case {
    const char* Name;
    std::vector<sim::LevelRides> Levels;
    std::vector<Expected> Expect;
  };
  // Four losses and one open ride on level 18 could still make five, so that case is NotFinished
  // rather than Fail. An empty list has a failure line of its own.
  const std::vector<Case> cases = {
      {"five losses from level 6 on are enough", levels({6, 9, 12, 15, 20}), {}},
      {"four are not",
       levels({6, 9, 12, 15}),
       {{LevelVerdict::Fail,
         "FAIL Level_6..Level_20: the greedy bot must lose at least 5 of these levels: it loses 4 (Level_6, Level_9, "
         "Level_12, Level_15)"}}},
      {"losses before level 6 do not count", levels({1, 2, 3, 4, 5, 6, 7}), {{LevelVerdict::Fail, ""}}},
      {"a missing level's ride does not count", levels({6, 9, 12, 15, 20}, {}, {20}), {{LevelVerdict::Fail, ""}}},
      {"rides with no result that could make the count are not finished",
       levels({6, 9, 12, 15}, {18}),
       {{LevelVerdict::NotFinished, ""}}},
      {"no level at all fails", {}, {{LevelVerdict::Fail, "FAIL validate: no level was checked"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectJudgements(sim::JudgeAcrossLevels(c.Levels), c.Expect);
  }
}

// JudgeWholeGame hands back a single judgement, also for a pass, so a case here holds one Expected
// instead of a list.
TEST(SimBotsValidation, TheWholeGameIsWonInARowAndLevelTwentyOneReplaysTheRestartLevel) {
  // The planner's run that keeps the rule: Level_1 .. Level_20 won, then raw level 21 is Level_4.
  const auto goodRun = [](int32_t endType) {
    // The index is the EndOfLevelType, so the order must stay that of the numbers 0 to 2, and
    // goodRun must not be given a number outside them.
    static const char* NAMES[] = {"standard", "multipliers_fullautomatic", "multipliers_semiautomatic"};
    sim::WholeGameRun run;
    run.EndOfLevelType = endType;
    // Raw level n sits at index n - 1, which the changes below depend on: Reports[6] is Level_7
    // and Reports[20] is raw level 21.
    for (int32_t raw = 1; raw <= 21; ++raw) {
      // Ten seconds would be too quick for JudgeLevel, but the whole-game rule sets no such limit.
      // The pass line's 200.00 is 20 rides of 10 s; raw level 21 is not part of the sum.
      LevelReport r = Report(WON, "", 20, 10.0);
      r.RawLevel = raw;
      r.Scene = "Level_" + std::to_string(raw <= 20 ? raw : 4);
      r.EndType = NAMES[endType];
      run.Reports.push_back(r);
    }
    return run;
  };
  const auto with = [](sim::WholeGameRun run, auto change) {
    change(run);
    return run;
  };
  struct Case {
    const char* Name;
    sim::WholeGameRun Run;
    Expected Expect;
  };
  // One report with the wrong EndType is enough to fail a run. The open ride at index 8 replaces
  // its whole report, including the scene and end that goodRun set, and the answer is still
  // NotFinished.
  const std::vector<Case> cases = {
      {"the standard end",
       goodRun(0),
       {LevelVerdict::Pass,
        "ok whole game, EndOfLevelType 0 (standard): the planner wins Level_1..Level_20 in a row in 200.00 game "
        "seconds, then "
        "raw level 21 plays Level_4 and wins it"}},
      {"the semi-automatic end", goodRun(2), {LevelVerdict::Pass, ""}},
      {"a level lost on the way",
       with(goodRun(1),
            [](sim::WholeGameRun& r) {
              // The fields are changed in place so that the scene and end type stay those of a
              // good run and the loss is the one thing wrong.
              r.Reports[6].Outcome = LOST;
              r.Reports[6].Reason = "out_of_arrows";
              r.Reports[6].ArrowsAtFinish = 0;
            }),
       {LevelVerdict::Fail,
        "FAIL whole game, EndOfLevelType 1 (multipliers_fullautomatic): the planner must win Level_7 in a row from a "
        "fresh "
        "install: lost (out_of_arrows), 0 arrows at the finish"}},
      {"raw level 21 playing another scene",
       with(goodRun(0), [](sim::WholeGameRun& r) { r.Reports[20].Scene = "Level_5"; }),
       {LevelVerdict::Fail,
        "FAIL whole game, EndOfLevelType 0 (standard): raw level 21 must play Level_4 and be won: raw level 21 played "
        "Level_5"}},
      {"raw level 21 lost",
       with(goodRun(0), [](sim::WholeGameRun& r) { r.Reports[20].Outcome = LOST; }),
       {LevelVerdict::Fail, ""}},
      {"a run that stops early",
       with(goodRun(0), [](sim::WholeGameRun& r) { r.Reports.resize(20); }),
       {LevelVerdict::Fail,
        "FAIL whole game, EndOfLevelType 0 (standard): raw level 21 must play Level_4 and be won, but the run stopped "
        "after 20 "
        "levels"}},
      {"the end asked for never came",
       with(goodRun(2), [](sim::WholeGameRun& r) { r.Reports[0].EndType = "standard"; }),
       {LevelVerdict::Fail, ""}},
      {"a level with no result",
       with(goodRun(0), [](sim::WholeGameRun& r) { r.Reports[8] = Report(OPEN, "time_limit"); }),
       {LevelVerdict::NotFinished, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The second argument is the restart level, and it has to agree with the scene goodRun gives
    // raw level 21.
    const sim::LevelJudgement j = sim::JudgeWholeGame(c.Run, "Level_4");
    EXPECT_EQ(j.Verdict, c.Expect.Verdict) << j.Line;
    if (!c.Expect.Line.empty()) {
      EXPECT_EQ(j.Line, c.Expect.Line);
    }
  }

  // The exit code is 0 when there is at least one judgement and all of them pass. A ride without a
  // result counts against it just as a failure does, wherever it stands in the list.
  const sim::LevelJudgement pass{LevelVerdict::Pass, "ok"};
  EXPECT_EQ(sim::ValidationExitCode({pass, pass}), 0);
  EXPECT_EQ(sim::ValidationExitCode({pass, {LevelVerdict::NotFinished, "x"}}), 1);
  EXPECT_EQ(sim::ValidationExitCode({{LevelVerdict::Fail, "x"}, pass}), 1);
  EXPECT_EQ(sim::ValidationExitCode({}), 1) << "checking nothing must not pass";
}

// The whole name has to match, capitals included, and -1 means that it is not a level file.
// Level_-2.json gives -1 and not -2, so a sign is not read as part of the number.
TEST(SimBotsValidation, LevelFilesAreTakenByTheirNumber) {
  struct Case {
    const char* Name;
    int32_t Expected;
  };
  const Case cases[] = {{"Level_1.json", 1},  {"Level_20.json", 20}, {"Level_.json", -1}, {"Level_3.json.bak", -1},
                        {"level_3.json", -1}, {"Level_x3.json", -1}, {"README.md", -1},   {"Level_-2.json", -1}};
  for (const Case& c : cases) EXPECT_EQ(sim::LevelNumberOf(c.Name), c.Expected) << c.Name;
}

using SimBotsGameTest = testing::SimTest;

TEST_F(SimBotsGameTest, TheFolderIsValidatedInLevelOrder) {
  // Compared as text, Level_10.json would come before Level_2.json, so the expected order can come
  // just from the numbers. SetUp has also put Level_sim.json in this folder; having no number, it
  // must be left out like notes.txt.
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
  // The test level starts with 10 active arrows, so the right gate makes 50, while the left one
  // would make 11.
  const Case cases[] = {{"greedy", 10 + 40}, {"planner", 10 + 40}};
  for (const Case& c : cases) {
    const std::vector<LevelReport> reports = Run(LevelOptions(c.Bot));
    ASSERT_EQ(reports.size(), 1u) << c.Bot;
    // A ride that ends short of the finish has no arrow count, and reading an empty optional is
    // undefined, so this stops the test first.
    ASSERT_TRUE(reports[0].ArrowsAtFinish.has_value()) << c.Bot;
    EXPECT_EQ(*reports[0].ArrowsAtFinish, c.ArrowsAtFinish) << c.Bot;
  }
}

TEST_F(SimBotsGameTest, TheSteeringBotsPlayTheSameRunForTheSameSeed) {
  for (const char* bot : {"greedy", "planner"}) {
    sim::SimOptions options = LevelOptions(bot);
    options.Seed = 11;
    // Run resets the facades before and after, so the second run starts without what the first
    // left in them.
    const std::vector<LevelReport> first = Run(options);
    const std::vector<LevelReport> second = Run(options);
    // Two empty lists are equal, so without this check runs that report nothing would pass.
    ASSERT_FALSE(first.empty()) << bot;
    EXPECT_EQ(first, second) << bot;
  }
}

}  // namespace
}  // namespace quiver
