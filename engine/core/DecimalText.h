#pragma once
// Decimal numbers read into the nearest double or float, a value halfway between two taking the
// one with the even last bit, too large ones becoming infinity and too small ones going down through
// the subnormals to zero: the values the C library's strtod and strtof give, read by the game itself.
// The C library's reader works in long double, whose arithmetic would be a large part of the web
// page's code.
//
//   ReadDecimal("-1.5e3")          // -1500.0
//   DecimalToFloat("15", -1)       // 1.5f

#include <cstdint>
#include <optional>
#include <string_view>

namespace quiver {

// The value digits × 10^exponent, digits holding decimal digits only (leading zeros allowed, none
// at all reads as 0).
[[nodiscard]] double DecimalToDouble(std::string_view digits, int64_t exponent);
[[nodiscard]] float DecimalToFloat(std::string_view digits, int64_t exponent);

// The whole of text as a decimal number: an optional sign, digits with at most one point among them
// (a digit on at least one side of it), then optionally e or E, an optional sign and digits.
// Nullopt for any other text, blanks included.
[[nodiscard]] std::optional<double> ReadDecimal(std::string_view text);

}  // namespace quiver
