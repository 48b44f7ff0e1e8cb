#pragma once
// --plot's picture: the level curve as an SVG for level designers, one column per level.
//
//   top     the planner's game seconds (line, left axis) over its target band, and the arrows it
//           brings to the finish line (bars, right axis)
//   middle  the share of the seeded random rides won (bars), with the easy and hard limits
//   bottom  the straight ride's and the greedy bot's outcome (won / lost / no result marks)
//
// A level that is missing or broken is a grey column marked "missing". Plain string building; the
// picture depends on the records only, so the same rides draw the same file.

#include <string>
#include <vector>

#include "tools/sim/LevelCheck.h"

namespace quiver::sim {

[[nodiscard]] std::string LevelCurveSvg(const std::vector<LevelRides>& levels);

// Writes LevelCurveSvg(levels) to path; false and error set when the file cannot be written.
[[nodiscard]] bool WriteLevelCurve(const std::string& path, const std::vector<LevelRides>& levels, std::string& error);

}  // namespace quiver::sim
