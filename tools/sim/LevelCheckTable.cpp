/*
 * Formats the rides as text rows, a heading first and then one row per level in the order given.
 */
#include "tools/sim/LevelCheckTable.h"
#include "game/base/SceneTags.h"

#include <cstdio>

namespace quiver::sim {

std::vector<std::string> LevelTable(const std::vector<LevelRides>& levels) {
  std::vector<std::string> rows;
  char row[256];
  // The column widths here must match those of the level rows below.
  std::snprintf(row, sizeof row, "%-10s %-13s %7s %7s  %-13s %-13s %s", "level", "planner", "seconds", "arrows",
                "straight", "greedy", "random wins");
  rows.emplace_back(row);
  for (const LevelRides& level : levels) {
    const std::string name = SceneNames::LEVEL_PREFIX + std::to_string(level.Level);
    if (!level.Playable()) {
      // Built as a string because a problem text may be longer than the row buffer; the name is
      // padded to 10 by hand to match the first column.
      rows.push_back(name + std::string(name.size() < 10 ? 10 - name.size() : 0, ' ') +
                     " missing or broken: " + (level.Problems.empty() ? std::string() : level.Problems.front()));
      continue;
    }
    const std::string arrows = level.Planner.ArrowsAtFinish ? std::to_string(*level.Planner.ArrowsAtFinish) : "-";
    const int32_t wins = level.RandomWins();
    const size_t rides = level.Random.size();
    // Stays 0 without rides instead of dividing by zero; 17 wins of 20 print as "17/20  0.85".
    const double share = rides ? static_cast<double>(wins) / static_cast<double>(rides) : 0.0;
    std::snprintf(row, sizeof row, "%-10s %-13s %7.2f %7s  %-13s %-13s %d/%zu  %.2f", name.c_str(),
                  level.Planner.Outcome.c_str(), level.Planner.GameSeconds, arrows.c_str(),
                  level.Straight.Outcome.c_str(), level.Greedy.Outcome.c_str(), wins, rides, share);
    rows.emplace_back(row);
  }
  return rows;
}

}  // namespace quiver::sim
