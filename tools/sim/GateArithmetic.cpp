#include "tools/sim/GateArithmetic.h"

#include <algorithm>

#include "game/economy/CoinArithmetic.h"

namespace quiver::sim {

int32_t ApplyGate(int32_t count, PassThroughBonus op, int32_t amount) {
  switch (op) {
    case PassThroughBonus::add: return coins::SaturatingAdd(count, amount);
    case PassThroughBonus::substract: {
      const int64_t left = static_cast<int64_t>(count) - static_cast<int64_t>(amount);
      return left <= 0 ? 0 : coins::Clamp(left);
    }
    case PassThroughBonus::multiply: return coins::SaturatingMultiply(count, amount);
    case PassThroughBonus::divide:
      if (amount < 1) return count;
      return count < amount ? 0 : count / amount;
  }
  return count;
}

int32_t ApplyStrike(int32_t count, int32_t hitPoints) {
  const int32_t damage = std::min(count, std::max(hitPoints, 0));
  return count - damage;
}

bool StrikeKills(int32_t count, int32_t hitPoints) { return count >= hitPoints; }

}  // namespace quiver::sim
