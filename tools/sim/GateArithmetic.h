#pragma once
// What the swarm's count becomes, worked out ahead of time, exactly as the run will do it: a gate's
// arithmetic (add and multiply saturate at the 32-bit end; subtract and divide never go below 0,
// and a division that would leave less than one arrow runs the swarm out) and an enemy's strike
// (it takes as many arrows as it has hit points, or all the swarm has).

#include <cstdint>

#include "game/base/GameEnums.h"

namespace quiver::sim {

// The count after riding through a gate. A divide operand below 1 changes nothing (the run refuses it).
[[nodiscard]] int32_t ApplyGate(int32_t count, PassThroughBonus op, int32_t amount);

// The count after one strike on an enemy with hitPoints.
[[nodiscard]] int32_t ApplyStrike(int32_t count, int32_t hitPoints);

// Whether that strike kills the enemy (the swarm had at least its hit points).
[[nodiscard]] bool StrikeKills(int32_t count, int32_t hitPoints);

}  // namespace quiver::sim
