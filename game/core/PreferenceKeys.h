#pragma once
// Names of the preference keys that hold the player's progress.

namespace quiver {

struct PreferenceKeys {
  static constexpr const char* Level = "Level";  // the raw level; 1 when absent
  static constexpr const char* Coins = "Coins";  // the coin balance (the wallet owns it)
};

}  // namespace quiver
