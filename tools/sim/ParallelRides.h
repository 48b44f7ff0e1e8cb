#pragma once
// Rides played in child processes, several at a time: how --validate plays its hundreds of rides
// in the time of a few. Each ride is one run of a runner program (quiver-sim itself) with its own
// command line and --report json; the child's report lines are read back from a pipe.
//
//   std::vector<Ride> rides = {{{"--level-file", "levels/Level_3.json", "--bot", "planner"}, 1}};
//   std::vector<RideResult> results = PlayRides(SelfProgram(), rides, 8);
//
// Processes, not threads: the game's wallet, settings and remote facades are process-wide, so two
// rides in one process would share a player. A child starts from a fresh install and plays alone,
// so the results never depend on how many run at once (or in what order they end): results[i]
// belongs to rides[i].
//
// A child that crashes, fails, or prints fewer report lines than asked for still gives Expected
// reports: the missing ones are "not_finished" with a reason saying what happened to the child
// (its signal or exit status and the last line of its log). Its standard error is kept only for that
// last line.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/LevelReport.h"

namespace quiver::sim {

struct Ride {
  std::vector<std::string> Args;  // the child's command line, without the program
  int32_t Expected = 1;           // report lines the ride should print (its --levels)
};

struct RideResult {
  std::vector<LevelReport> Reports;  // always Expected of them
  std::string Problem;               // empty when the child printed every report and exited 0
};

// Plays every ride with program, at most jobs children at once (below 1 counts as 1).
[[nodiscard]] std::vector<RideResult> PlayRides(const std::string& program, const std::vector<Ride>& rides,
                                                int32_t jobs);

// This program's own file (/proc/self/exe), so a runner can start copies of itself.
[[nodiscard]] std::string SelfProgram();

// The processors this process may run on (at least 1): --jobs' default.
[[nodiscard]] int32_t ProcessorCount();

}  // namespace quiver::sim
