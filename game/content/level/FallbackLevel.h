#pragma once
// The level played in place of an authored level whose file is missing or cannot be built: a short
// straight ride the player can win or lose (three rows of gates, each with a costly middle gate,
// two enemies in the middle of the road, a finish line, a standard end with a boss and a bonus
// end), so the level flow goes on (popups, next level, saving) whatever became of the file.
//
// It is compiled in as level text and goes through the same reading and judging as a file
// (ParseLevelText), so it can never drift from the level format unnoticed: a test judges it.

#include <string_view>

#include "game/content/level/LevelFile.h"

namespace quiver {

// The name the fallback level carries in the log and in its problems.
inline constexpr std::string_view FALLBACK_LEVEL_NAME = "FallbackLevel.json";

// The level text, in the format of levels/Level_<n>.json.
[[nodiscard]] std::string_view FallbackLevelText();
// The fallback level, read and judged once; nullptr only if its text has problems (they are logged).
[[nodiscard]] const LevelFile* FallbackLevel();

}  // namespace quiver
