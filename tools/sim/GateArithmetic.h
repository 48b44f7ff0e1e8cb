#pragma once
// What the swarm's count becomes at an enemy, worked out ahead of time, exactly as the run will do
// it: a strike takes as many arrows as the enemy has hit points, or all the swarm has. A gate's
// arithmetic is the run's own, ApplyGate in game/base/GateOperations.h.

#include <cstdint>

namespace quiver::sim {

// The count after one strike on an enemy with hitPoints.
[[nodiscard]] int32_t ApplyStrike(int32_t count, int32_t hitPoints);

// Whether that strike kills the enemy (the swarm had at least its hit points).
[[nodiscard]] bool StrikeKills(int32_t count, int32_t hitPoints);

}  // namespace quiver::sim
