#pragma once
// How the remote store's typed getters read a stored text. Each parser answers "no value" for text
// it does not accept, and the getter then falls back to the caller's default; nothing here logs,
// throws or reads the C locale's decimal separator.
//
// Blanks are the characters tab, line feed, vertical tab, form feed, carriage return and space.
//
// Integer: optional blanks, an optional "+" or "-", decimal digits 0-9, optional blanks; the value
//   must fit a 32-bit signed integer. "12.5", "1e3", "0x10", "1,000" and "" are not integers.
// Float: read the same whatever the device's language settings, with every number style allowed:
//   - blanks around the number;
//   - one sign: leading "+"/"-", trailing "+"/"-" ("5-" is -5), or parentheses ("(5)" is -5);
//   - digits with "," as a group separator after the first digit ("1,000.5");
//   - "." as the decimal separator, with digits on at least one side (".5", "5.");
//   - an exponent "e"/"E" with an optional sign and at least one digit.
//   The result is the correctly rounded single-precision value. Text whose value overflows the
//   float range, and the words for infinity and not-a-number, are refused: a tuning value of
//   infinity would only break the game further on.
// Boolean: "true" or "false" in any letter case, with optional blanks around it. "0", "1", "yes"
//   are not booleans.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quiver::sdk {

[[nodiscard]] std::optional<int32_t> ParseRemoteInt(std::string_view text);
[[nodiscard]] std::optional<float> ParseRemoteFloat(std::string_view text);
[[nodiscard]] std::optional<bool> ParseRemoteBool(std::string_view text);

// Whether a text ParseRemoteFloat refuses is meant as a number beyond every float: a number of the
// accepted style whose value overflows ("1e39"), or the words "inf", "infinity" and "nan" in any
// letter case with an optional sign and blanks. A caller that refuses such values on purpose can
// tell them from mere typos and say so.
[[nodiscard]] bool IsNonFiniteFloatText(std::string_view text);

}  // namespace quiver::sdk
