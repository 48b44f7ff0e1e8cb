#pragma once
// Four remote values, one per enemy type that has an entry: Giant, Regular, Minion, Horde, in that
// order (shields have none). The shape shared by the hit-point, coin and income records.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/JsonReader.h"
#include "game/base/GameEnums.h"

namespace quiver {

struct EnemyTypeValues {
  int32_t Giant;
  int32_t Regular;
  int32_t Minion;
  int32_t Horde;

  constexpr EnemyTypeValues(int32_t giant, int32_t regular, int32_t minion, int32_t horde)
      : Giant(giant), Regular(regular), Minion(minion), Horde(horde) {}

  void Read(JsonReader& reader) {
    reader.Field("Giant", Giant);
    reader.Field("Regular", Regular);
    reader.Field("Minion", Minion);
    reader.Field("Horde", Horde);
  }

  // For a record's own check after Read: fails the read at the first member below minimum, naming
  // it and its value ("member \"Giant\": is -3; <rule>"), so the whole document falls back.
  void RequireAtLeast(JsonReader& reader, int32_t minimum, std::string_view rule) const {
    const std::pair<const char*, int32_t> members[] = {
        {"Giant", Giant}, {"Regular", Regular}, {"Minion", Minion}, {"Horde", Horde}};
    for (const auto& [name, value] : members) {
      if (reader.Ok() && value < minimum) reader.Fail(name, "is " + std::to_string(value) + "; " + std::string(rule));
    }
  }

  // The type's value; `otherwise` for a type without an entry (shield, or a value outside the enum).
  [[nodiscard]] constexpr int32_t ValueFor(EnemyType type, int32_t otherwise) const {
    switch (type) {
      case EnemyType::giant:
        return Giant;
      case EnemyType::regular:
        return Regular;
      case EnemyType::minion:
        return Minion;
      case EnemyType::horde:
        return Horde;
      default:
        return otherwise;
    }
  }

  friend bool operator==(const EnemyTypeValues&, const EnemyTypeValues&) = default;
};

}  // namespace quiver
