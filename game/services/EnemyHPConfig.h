#pragma once
// Remote tuning: hit points of an enemy by type (key "EnemyHP"). Shields have no entry.

#include <cstdint>

#include "engine/json/JsonReader.h"

namespace quiver {

struct EnemyHPConfig {
  int32_t Giant = 10;
  int32_t Regular = 5;
  int32_t Minion = 3;
  int32_t Horde = 1;

  void Read(JsonReader& reader) {
    reader.Field("Giant", Giant);
    reader.Field("Regular", Regular);
    reader.Field("Minion", Minion);
    reader.Field("Horde", Horde);
  }
  friend bool operator==(const EnemyHPConfig&, const EnemyHPConfig&) = default;
};

}  // namespace quiver
