#pragma once
// One name table per stored enumeration: the text each member is written as in level files,
// reports, analytics and saved data, and the look-ups both ways. A new member is one row here (and
// its enumerator in GameEnums.h); every reader and writer of the text goes through these tables.
// The gate operations carry more than a name (their sign, their colour): game/base/GateOperations.h.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/base/GameEnums.h"

namespace quiver {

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

// The member named exactly `name` (case included); none for any other text.
template <class E, size_t N>
[[nodiscard]] constexpr std::optional<E> ValueNamed(const std::array<NamedValue<E>, N>& table, std::string_view name) {
  for (const NamedValue<E>& row : table) {
    if (row.Name == name) return row.Value;
  }
  return std::nullopt;
}

// The name of `value`; `otherwise` for a value outside the table (a cast from a bad number).
template <class E, size_t N>
[[nodiscard]] constexpr std::string_view NameIn(const std::array<NamedValue<E>, N>& table, E value,
                                                std::string_view otherwise) {
  for (const NamedValue<E>& row : table) {
    if (row.Value == value) return row.Name;
  }
  return otherwise;
}

// The member stored as `number` (GameEnums.h gives each its number); none for a number no member has.
template <class E, size_t N>
[[nodiscard]] constexpr std::optional<E> ValueNumbered(const std::array<NamedValue<E>, N>& table, int32_t number) {
  for (const NamedValue<E>& row : table) {
    if (static_cast<int32_t>(row.Value) == number) return row.Value;
  }
  return std::nullopt;
}

// "giant, regular, minion, horde, shield": every name in the table's order, for messages.
template <class E, size_t N>
[[nodiscard]] std::string JoinedNames(const std::array<NamedValue<E>, N>& table) {
  std::string joined;
  for (const NamedValue<E>& row : table) {
    if (!joined.empty()) joined += ", ";
    joined += row.Name;
  }
  return joined;
}

}  // namespace quiver
