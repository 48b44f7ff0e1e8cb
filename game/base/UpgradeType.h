#pragma once
// UpgradeType: the kind of the most recent upgrade ("none", "arrow", "income"). It is stored as
// the member name under "LastUpgradeType" and read back by exact, case-sensitive name.

#include <string_view>

#include "game/base/EnumNames.h"
#include "game/base/GameEnums.h"

namespace quiver {

[[nodiscard]] constexpr std::string_view NameOf(UpgradeType type) { return NameIn(UPGRADE_TYPE_NAMES, type, "none"); }

// The member named `name`; none for any other text (a different case included).
[[nodiscard]] constexpr UpgradeType UpgradeTypeNamed(std::string_view name) {
  return ValueNamed(UPGRADE_TYPE_NAMES, name).value_or(UpgradeType::none);
}

}  // namespace quiver
