#pragma once
// Coin arithmetic that never overflows: balances, held-back amounts and multiplied payouts are
// 32-bit, and a long-lived install (or a generous remote multiplier) must not wrap a balance into
// the negatives. Every result saturates at the ends of the 32-bit range instead.

#include <cmath>
#include <cstdint>
#include <limits>

namespace quiver::coins {

inline constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
inline constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

[[nodiscard]] constexpr int32_t Clamp(int64_t value) {
  if (value > MAX) return MAX;
  if (value < MIN) return MIN;
  return static_cast<int32_t>(value);
}

[[nodiscard]] constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  return Clamp(static_cast<int64_t>(a) + static_cast<int64_t>(b));
}

// The full product of two 32-bit values fits 64 bits, so one clamp is enough.
[[nodiscard]] constexpr int32_t SaturatingMultiply(int32_t a, int32_t b) {
  return Clamp(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

// Rounds to the nearest integer, exact halves to the even neighbour (7.5 -> 8, 4.5 -> 4, -2.5 -> -2),
// whatever the floating-point rounding mode. Values beyond the 32-bit range saturate; NaN gives 0
// (a broken multiplier must not turn into an arbitrary balance).
[[nodiscard]] inline int32_t RoundHalfToEven(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exact in float; every float at or beyond it is out of range.
  if (value >= 2147483648.0f) return MAX;
  if (value <= -2147483648.0f) return MIN;
  const float below = std::floor(value);
  const float fraction = value - below;  // exact: both lie within one binade step of each other
  auto result = static_cast<int64_t>(below);
  if (fraction > 0.5f || (fraction == 0.5f && (result % 2 != 0))) ++result;
  return Clamp(result);
}

}  // namespace quiver::coins
