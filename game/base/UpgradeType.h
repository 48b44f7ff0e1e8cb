#pragma once
// UpgradeType: the kind of the most recent upgrade ("none", "arrow", "income"). It is stored as
// the member name under "LastUpgradeType" and read back by exact, case-sensitive name.

#include <string_view>

#include "game/base/GameEnums.h"

namespace quiver {

[[nodiscard]] constexpr std::string_view NameOf(UpgradeType type) {
  switch (type) {
    case UpgradeType::none: return "none";
    case UpgradeType::arrow: return "arrow";
    case UpgradeType::income: return "income";
  }
  return "none";
}

// The member named `name`; none for any other text (a different case included).
[[nodiscard]] constexpr UpgradeType UpgradeTypeNamed(std::string_view name) {
  if (name == "arrow") return UpgradeType::arrow;
  if (name == "income") return UpgradeType::income;
  return UpgradeType::none;
}

}  // namespace quiver
