#pragma once
// The game's enumerations. Each is stored and compared as a 32-bit integer with these exact values
// (remote settings, saved data and level files use them), and each has its one name table below:
// the text it is written as in level files, reports, analytics and saved data (look-ups:
// EnumNames.h). A new member is its enumerator and its row, here.

#include <array>
#include <cstdint>
#include <string_view>

namespace quiver {

enum class EnemyType : int32_t { giant = 0, regular = 1, minion = 2, horde = 3, shield = 4 };
enum class PassThroughBonus : int32_t { add = 0, substract = 1, multiply = 2, divide = 3 };
enum class LevelFailReason : int32_t { out_of_arrows = 0, missed_boss = 1 };
enum class EndOfLevelType : int32_t { standard = 0, multipliers_fullautomatic = 1, multipliers_semiautomatic = 2 };
enum class UpgradeType : int32_t { none = 0, arrow = 1, income = 2 };
enum class PaymentType : int32_t { cash = 0, rewarded_video = 1 };

// -- one name table per enumeration (the gate operations': GateOperations.h) --

template <class E>
struct NamedValue {
  E Value;
  std::string_view Name;
};

inline constexpr std::array<NamedValue<EnemyType>, 5> ENEMY_TYPE_NAMES = {{
    {EnemyType::giant, "giant"},
    {EnemyType::regular, "regular"},
    {EnemyType::minion, "minion"},
    {EnemyType::horde, "horde"},
    {EnemyType::shield, "shield"},
}};
inline constexpr std::array<NamedValue<LevelFailReason>, 2> FAIL_REASON_NAMES = {{
    {LevelFailReason::out_of_arrows, "out_of_arrows"},
    {LevelFailReason::missed_boss, "missed_boss"},
}};
inline constexpr std::array<NamedValue<EndOfLevelType>, 3> END_OF_LEVEL_TYPE_NAMES = {{
    {EndOfLevelType::standard, "standard"},
    {EndOfLevelType::multipliers_fullautomatic, "multipliers_fullautomatic"},
    {EndOfLevelType::multipliers_semiautomatic, "multipliers_semiautomatic"},
}};
inline constexpr std::array<NamedValue<UpgradeType>, 3> UPGRADE_TYPE_NAMES = {{
    {UpgradeType::none, "none"},
    {UpgradeType::arrow, "arrow"},
    {UpgradeType::income, "income"},
}};
inline constexpr std::array<NamedValue<PaymentType>, 2> PAYMENT_TYPE_NAMES = {{
    {PaymentType::cash, "cash"},
    {PaymentType::rewarded_video, "rewarded_video"},
}};

}  // namespace quiver
