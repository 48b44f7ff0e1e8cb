#pragma once
// Extra coins per kill for each income upgrade level above 1, by enemy type (shields have none).
// Part of the remote "IdleIncrementConfig_v2" document.

#include "game/services/EnemyTypeValues.h"

namespace quiver {

struct IncomeIncrements : EnemyTypeValues {
  using EnemyTypeValues::EnemyTypeValues;
  constexpr IncomeIncrements() : EnemyTypeValues(2, 2, 2, 2) {}

  // An upgrade never makes a kill pay less.
  void Read(JsonReader& reader) {
    EnemyTypeValues::Read(reader);
    RequireAtLeast(reader, 0, "an income upgrade adds 0 coins or more");
  }
};

}  // namespace quiver
