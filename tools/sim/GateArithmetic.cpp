/*
 * Works out one strike ahead of time: 3 arrows against 5 hit points leave 0 and no kill.
 */
#include "tools/sim/GateArithmetic.h"

#include <algorithm>

namespace quiver::sim {

int32_t ApplyStrike(int32_t count, int32_t hitPoints) {
  // Negative hit points cost nothing.
  const int32_t damage = std::min(count, std::max(hitPoints, 0));
  return count - damage;
}

bool StrikeKills(int32_t count, int32_t hitPoints) { return count >= hitPoints; }

}  // namespace quiver::sim
