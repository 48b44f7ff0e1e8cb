#pragma once
// Judges a level file read from JSON: every value the builder relies on, and the rules of play
// that a bad file would quietly break (rows of gates too close to be counted apart, forks whose
// branches are swapped, a branch that never reaches the finish line). Every problem is reported,
// each with the field's path and the value found:
//
//   gates[4].right.amount: a divide gate needs an operand of at least 1, got 0
//
// The builder builds nothing for a level with any problem.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/content/level/LevelFile.h"

namespace quiver {

struct LevelProblem {
  std::string Path;     // "gates[4].right.amount"; "" for the document as a whole
  std::string Message;  // what is wrong, with the value found
};

[[nodiscard]] std::vector<LevelProblem> ValidateLevel(const LevelFile& level);

// A level file's text of this many bytes is refused unread when it exceeds LevelLayout::MAX_FILE_BYTES.
[[nodiscard]] std::optional<LevelProblem> ValidateLevelTextSize(size_t bytes);

// "Level_3.json: gates[4].right.amount: a divide gate needs ..." (the path left out when empty).
[[nodiscard]] std::string FormatProblem(const std::string& fileName, const LevelProblem& problem);

}  // namespace quiver
