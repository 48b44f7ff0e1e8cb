#pragma once
// Remote tuning: coins paid for killing an enemy, by type (key "EnemyCoin"). Shields have no entry.

#include <cstdint>

#include "engine/json/JsonReader.h"

namespace quiver {

struct EnemyCoinConfig {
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
  friend bool operator==(const EnemyCoinConfig&, const EnemyCoinConfig&) = default;
};

}  // namespace quiver
