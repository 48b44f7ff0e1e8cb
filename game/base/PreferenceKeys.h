#pragma once
// Names of the preference keys that hold the player's progress.

namespace quiver {

struct PreferenceKeys {
  static constexpr const char* Level = "Level";  // the raw level; 1 when absent
  static constexpr const char* Coins = "Coins";  // the coin balance (the wallet owns it)
  // The upgrades (IdleIncrementMediator owns them).
  static constexpr const char* ArrowLevel = "ArrowLevel";                                          // 1 when absent
  static constexpr const char* IncomeLevel = "IncomeLevel";                                        // 1 when absent
  static constexpr const char* LastArrowUpgradeWithCashLevel = "LastArrowUpgradeWithCashLevel";    // 0 when absent
  static constexpr const char* LastIncomeUpgradeWithCashLevel = "LastIncomeUpgradeWithCashLevel";  // 0 when absent
  static constexpr const char* LastUpgradeType = "LastUpgradeType";  // "none", "arrow" or "income"
  // The settings panel's switches: 1 on (also when absent), 0 off.
  static constexpr const char* Sound = "Sound";
  static constexpr const char* Music = "Music";
  static constexpr const char* Vibration = "Vibration";
};

}  // namespace quiver
