#pragma once
// The upgrades' remote tuning (key "IdleIncrementConfig_v2"): the coin price of the next upgrade by
// upgrade level (the N-th entry at level N, the last entry beyond the list) and the income bonus.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonReader.h"
#include "game/services/IncomeIncrements.h"

namespace quiver {

struct IdleIncrementConfig {
  std::vector<int32_t> Costs{50, 125, 200, 320, 450, 720, 1000, 1500, 1750, 2000};
  IncomeIncrements Income;

  void Read(JsonReader& reader) {
    reader.Field("Costs", Costs);
    reader.Field("Income", Income);
    // Prices are looked up by level with the last entry repeating: an empty list has no price.
    if (reader.Ok() && Costs.empty()) reader.Fail("Costs", "must hold at least one price");
    // A negative price pays the player for buying.
    for (size_t i = 0; i < Costs.size() && reader.Ok(); ++i) {
      if (Costs[i] < 0) {
        reader.Fail("Costs",
                    "price " + std::to_string(i) + " is " + std::to_string(Costs[i]) + "; a price is 0 or more");
      }
    }
  }
  friend bool operator==(const IdleIncrementConfig&, const IdleIncrementConfig&) = default;
};

}  // namespace quiver
