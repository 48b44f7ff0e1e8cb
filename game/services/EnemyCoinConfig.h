#pragma once
// Remote tuning: coins paid for killing an enemy, by type (key "EnemyCoin"). Shields have no entry.

#include "game/services/EnemyTypeValues.h"

namespace quiver {

struct EnemyCoinConfig : EnemyTypeValues {
  using EnemyTypeValues::EnemyTypeValues;
  constexpr EnemyCoinConfig() : EnemyTypeValues(10, 5, 3, 1) {}
};

}  // namespace quiver
