#pragma once
// PaymentType: how an upgrade was paid for, coins ("cash") or a watched rewarded video
// ("rewarded_video"). The enumeration itself lives with the game's other stored enumerations.

#include <string_view>

#include "game/base/EnumNames.h"
#include "game/base/GameEnums.h"

namespace quiver {

// The member name, as analytics and logs spell it.
[[nodiscard]] constexpr std::string_view NameOf(PaymentType type) { return NameIn(PAYMENT_TYPE_NAMES, type, "cash"); }

}  // namespace quiver
