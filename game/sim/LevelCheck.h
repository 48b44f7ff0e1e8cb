#pragma once
// The validation of the authored levels: every level file is played by the planner bot and by the
// straight bot, and
//   - a level the planner cannot win fails (lost, or no result within the time limit: "not_finished");
//   - from level FIRST_STEERED_LEVEL on, a level the straight bot wins fails: winning must take steering.
// One line per level, then the exit code: 0 when every level passes, 1 otherwise.
//
//   quiver-sim --validate [--levels-dir DIR] [--seed S] [--time-limit SECONDS]
//
// JudgeLevel is the rule alone, over two reports, so it can be tried on a table of made-up ones.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/sim/LevelReport.h"
#include "game/sim/SimOptions.h"

namespace quiver::sim {

inline constexpr int32_t FIRST_STEERED_LEVEL = 3;

enum class LevelVerdict { Pass, Fail, NotFinished };

struct LevelJudgement {
  LevelVerdict Verdict = LevelVerdict::Pass;
  std::string Line;  // "ok Level_1.json: ...", "FAIL Level_4.json: ...", "NOT_FINISHED Level_2.json: ..."
};

// The rule for one level file (its number from the name Level_<n>.json).
[[nodiscard]] LevelJudgement JudgeLevel(const std::string& fileName, int32_t levelNumber, const LevelReport& planner,
                                        const LevelReport& straight);

// 0 when every judgement passes, 1 otherwise (an empty list fails too: nothing was checked).
[[nodiscard]] int ValidationExitCode(const std::vector<LevelJudgement>& judgements);

// n of "Level_<n>.json", -1 for any other name.
[[nodiscard]] int32_t LevelNumberOf(const std::string& fileName);

// The level files of a folder, by level number.
[[nodiscard]] std::vector<std::string> ListLevelFiles(const std::string& directory);

// Plays both bots over every level file of options.LevelDir (the game's level folder when empty)
// and prints one line per level through print; returns the exit code.
int RunValidation(const SimOptions& options, const std::function<void(const std::string&)>& print);

}  // namespace quiver::sim
