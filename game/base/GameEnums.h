#pragma once
// The game's enumerations. Each is stored and compared as a 32-bit integer with these exact values
// (remote settings, saved data and level files use them).

#include <cstdint>

namespace quiver {

enum class EnemyType : int32_t { giant = 0, regular = 1, minion = 2, horde = 3, shield = 4 };
enum class PassThroughBonus : int32_t { add = 0, substract = 1, multiply = 2, divide = 3 };
enum class LevelFailReason : int32_t { out_of_arrows = 0, missed_boss = 1 };
enum class EndOfLevelType : int32_t { standard = 0, multipliers_fullautomatic = 1, multipliers_semiautomatic = 2 };
enum class UpgradeType : int32_t { none = 0, arrow = 1, income = 2 };
enum class PaymentType : int32_t { cash = 0, rewarded_video = 1 };

}  // namespace quiver
