#pragma once
// Remote tuning: coins paid for killing an enemy, by type (key "EnemyCoin"). Shields have no entry.

#include "game/services/EnemyTypeValues.h"

namespace quiver {

struct EnemyCoinConfig : EnemyTypeValues {
  using EnemyTypeValues::EnemyTypeValues;
  constexpr EnemyCoinConfig() : EnemyTypeValues(10, 5, 3, 1) {}

  // A kill never takes coins away.
  void Read(JsonReader& reader) {
    EnemyTypeValues::Read(reader);
    RequireAtLeast(reader, 0, "a kill pays 0 coins or more");
  }
};

}  // namespace quiver
