#pragma once
// The validation of the authored levels (quiver-sim --validate). Every one of Level_1 ...
// Level_<MAX_LEVELS> must exist and build; each is ridden by the planner, the straight bot, the
// greedy bot and RANDOM_RIDES random bots (seeds 1 to RANDOM_RIDES); then the planner plays the
// whole game from a fresh install, once per end of level, one level past the last. The rules:
//
//   - every level file exists and reads without problems (a missing or broken one is named);
//   - the planner wins every level, in PLANNER_SECONDS_MIN to PLANNER_SECONDS_MAX game seconds;
//   - from level FIRST_STEERED_LEVEL on, the straight ride loses: winning must take steering;
//   - the greedy bot wins levels 1 to LAST_EASY_LEVEL, and loses at least GREEDY_LOSSES_MIN of
//     levels FIRST_GREEDY_HARD_LEVEL to MAX_LEVELS: looking one gate ahead is not enough later on;
//   - the random bots win at least RANDOM_EASY_SHARE_MIN of the rides on each of levels 1 to
//     LAST_EASY_LEVEL, and at most RANDOM_HARD_SHARE_MAX on each of FIRST_RANDOM_HARD_LEVEL to
//     MAX_LEVELS;
//   - from a fresh install the planner wins all MAX_LEVELS levels in a row with each end of level
//     ("EndOfLevelType" 0, 1 and 2), and raw level MAX_LEVELS + 1 plays the scene of the default
//     "RestartFromLevel" and is won too.
//
// Output: one table row per level (LevelCheckTable.h), then one line per broken rule ("FAIL
// Level_7.json: ..." naming the level and the rule; "NOT_FINISHED ..." when the only trouble is a
// ride with no result), one line per whole-game run, and a last line with the count. Exit code 0
// when every rule holds, 1 otherwise. --plot FILE also draws the table (LevelCheckPlot.h); the
// rides run in --jobs child processes (ParallelRides.h), with the same results for any count.
//
//   quiver-sim --validate [--level-dir DIR] [--jobs N] [--plot FILE] [--seed S] [--time-limit SECONDS]
//
// The rules are pure functions over reports (JudgeLevel, JudgeAcrossLevels, JudgeWholeGame), so
// they are tried on tables of made-up ones.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/sim/LevelReport.h"
#include "tools/sim/SimOptions.h"

namespace quiver::sim {

inline constexpr int32_t FIRST_STEERED_LEVEL = 3;
inline constexpr double PLANNER_SECONDS_MIN = 25.0;
inline constexpr double PLANNER_SECONDS_MAX = 45.0;
inline constexpr int32_t LAST_EASY_LEVEL = 2;
inline constexpr int32_t FIRST_GREEDY_HARD_LEVEL = 6;
inline constexpr int32_t GREEDY_LOSSES_MIN = 5;
inline constexpr int32_t RANDOM_RIDES = 20;
inline constexpr int32_t RANDOM_EASY_SHARE_MIN_PERCENT = 80;
inline constexpr int32_t RANDOM_HARD_SHARE_MAX_PERCENT = 25;
inline constexpr int32_t FIRST_RANDOM_HARD_LEVEL = 16;

enum class LevelVerdict { Pass, Fail, NotFinished };

struct LevelJudgement {
  LevelVerdict Verdict = LevelVerdict::Pass;
  std::string Line;  // "FAIL Level_4.json: ...", "NOT_FINISHED Level_2.json: ...", "ok ..."
};

// Everything --validate learnt of one level.
struct LevelRides {
  int32_t Level = 0;
  std::string FileName;               // "Level_3.json"
  std::vector<std::string> Problems;  // why the file is missing or cannot be built; no rides then
  LevelReport Planner;
  LevelReport Straight;
  LevelReport Greedy;
  std::vector<LevelReport> Random;  // seeds 1, 2, ...

  [[nodiscard]] bool Playable() const { return Problems.empty(); }
  [[nodiscard]] int32_t RandomWins() const;
};

// The planner's run through the whole game with one end of level.
struct WholeGameRun {
  int32_t EndOfLevelType = 0;
  std::vector<LevelReport> Reports;  // raw levels 1, 2, ... in order
};

// The rules of one level: one judgement per broken rule, none when the level passes.
[[nodiscard]] std::vector<LevelJudgement> JudgeLevel(const LevelRides& level);
// The rules over a span of levels (the greedy bot's losses later on); levels in number order.
[[nodiscard]] std::vector<LevelJudgement> JudgeAcrossLevels(const std::vector<LevelRides>& levels);
// The rules of a run through the whole game: exactly one judgement, "ok ..." when it passes.
// restartScene: the scene raw level MAX_LEVELS + 1 must play ("Level_4").
[[nodiscard]] LevelJudgement JudgeWholeGame(const WholeGameRun& run, const std::string& restartScene);

// 0 when every judgement passes, 1 otherwise (an empty list fails too: nothing was checked).
[[nodiscard]] int ValidationExitCode(const std::vector<LevelJudgement>& judgements);

// n of "Level_<n>.json", -1 for any other name.
[[nodiscard]] int32_t LevelNumberOf(const std::string& fileName);

// The level files of a folder, by level number.
[[nodiscard]] std::vector<std::string> ListLevelFiles(const std::string& directory);

// Plays every ride with program (this runner's own file, SelfProgram()) over options.LevelDir (the
// game's level folder when empty), prints the table and the findings through print, writes
// --plot's picture; returns the exit code.
int RunValidation(const SimOptions& options, const std::string& program,
                  const std::function<void(const std::string&)>& print);

}  // namespace quiver::sim
