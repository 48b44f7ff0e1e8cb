#pragma once
// --validate's table: a header and one row per level, for level designers reading the curve of
// the game at a glance.
//
//   level      planner  seconds  arrows  straight      greedy        random wins
//   Level_1    won        27.35     200  lost          won           17/20  0.85
//   Level_7    missing or broken: it is missing from levels
//
// planner: the planner's outcome, its game seconds from the load to the result and the arrows at
// the finish line ("-" when it never crossed it); straight and greedy: their outcomes; random wins:
// the seeded random rides won, and their share.

#include <string>
#include <vector>

#include "tools/sim/LevelCheck.h"

namespace quiver::sim {

[[nodiscard]] std::vector<std::string> LevelTable(const std::vector<LevelRides>& levels);

}  // namespace quiver::sim
