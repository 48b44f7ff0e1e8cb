#pragma once
// Remote tuning: hit points of an enemy by type (key "EnemyHP"). Shields have no entry.

#include "game/services/EnemyTypeValues.h"

namespace quiver {

struct EnemyHPConfig : EnemyTypeValues {
  using EnemyTypeValues::EnemyTypeValues;
  constexpr EnemyHPConfig() : EnemyTypeValues(10, 5, 3, 1) {}

  // An enemy of 0 hit points or less dies before it is hit, or never, depending on who asks.
  void Read(JsonReader& reader) {
    EnemyTypeValues::Read(reader);
    RequireAtLeast(reader, 1, "an enemy needs at least 1 hit point");
  }

  // The hit points of that type; 1 for any other type.
  [[nodiscard]] constexpr int32_t Get(EnemyType type) const { return ValueFor(type, 1); }
};

}  // namespace quiver
