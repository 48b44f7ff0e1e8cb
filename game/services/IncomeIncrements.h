#pragma once
// Extra coins per kill for each income upgrade level above 1, by enemy type (shields have none).
// Part of the remote "IdleIncrementConfig_v2" document.

#include <cstdint>

#include "engine/json/JsonReader.h"

namespace quiver {

struct IncomeIncrements {
  int32_t Giant = 2;
  int32_t Regular = 2;
  int32_t Minion = 2;
  int32_t Horde = 2;

  void Read(JsonReader& reader) {
    reader.Field("Giant", Giant);
    reader.Field("Regular", Regular);
    reader.Field("Minion", Minion);
    reader.Field("Horde", Horde);
  }
  friend bool operator==(const IncomeIncrements&, const IncomeIncrements&) = default;
};

}  // namespace quiver
