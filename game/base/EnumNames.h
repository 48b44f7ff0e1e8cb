#pragma once
// The look-ups of the name tables beside the enumerations (GameEnums.h): from a name, from a stored
// number, to a name, and every name for a message. Every reader and writer of an enumeration's text
// goes through them. The gate operations carry more than a name (their sign, their colour):
// game/base/GateOperations.h.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/base/GameEnums.h"

namespace quiver {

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
