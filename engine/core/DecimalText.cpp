#include "engine/core/DecimalText.h"

#include <bit>
#include <cmath>

#include "engine/core/BigWhole.h"

namespace quiver {

namespace {

using big_whole_detail::BigWhole;

// Past this many significant digits the rest only says whether anything nonzero follows: a value
// halfway between two doubles never needs more than 767 digits, so a nonzero tail stands for "a
// little above" and is kept as one more digit 1.
constexpr int64_t MAX_DIGITS = 800;

// The binary format read into: bits of precision and the exponent of its least normal power of two.
struct Format {
  int Precision;
  int MinExponent;
  // Decimal bounds: a value of 10^Over or more is too large, one below 10^Under rounds to zero.
  int64_t Over;
  int64_t Under;
};
constexpr Format DOUBLE{53, -1022, 309, -324};
constexpr Format FLOAT{24, -126, 39, -46};

// The value of mantissa (digits, at most one point among them) × 10^exponent, rounded to the
// format: its significand and power of two, significand × 2^power, exact in the format's type.
struct Rounded {
  uint64_t Significand = 0;
  int64_t Power = 0;
  bool Infinite = false;
};

Rounded Round(std::string_view mantissa, int64_t exponent, const Format& format) {
  BigWhole a;
  int64_t kept = 0;      // significant digits in a
  int64_t dropped = 0;   // digits past MAX_DIGITS
  int64_t fraction = 0;  // digits after the point
  bool sticky = false;
  bool afterPoint = false;
  uint32_t chunk = 0;
  uint32_t chunkScale = 1;
  for (const char c : mantissa) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (afterPoint) ++fraction;
    if (kept == 0 && c == '0') continue;
    if (kept == MAX_DIGITS) {
      sticky = sticky || c != '0';
      ++dropped;
      continue;
    }
    chunk = chunk * 10 + static_cast<uint32_t>(c - '0');
    chunkScale *= 10;
    ++kept;
    if (chunkScale == 1000000000u) {
      a.MultiplyAdd(chunkScale, chunk);
      chunk = 0;
      chunkScale = 1;
    }
  }
  if (kept == 0) return {};
  int64_t power10 = exponent - fraction + dropped;
  if (sticky) {  // one more digit, 1, for the nonzero tail
    chunk = chunk * 10 + 1;
    chunkScale *= 10;
    ++kept;
    --power10;
  }
  if (chunkScale > 1) a.MultiplyAdd(chunkScale, chunk);
  // The value lies in [10^(kept + power10 - 1), 10^(kept + power10)).
  if (kept + power10 - 1 >= format.Over) return {0, 0, true};
  if (kept + power10 <= format.Under) return {};

  // value = a / b × 2^power10, b a power of five.
  BigWhole b;
  b.Word[0] = 1;
  b.Count = 1;
  if (power10 >= 0) {
    a.MultiplyByPowerOfFive(power10);
  } else {
    b.MultiplyByPowerOfFive(-power10);
  }
  // The quotient of a × 2^shift by b, with shift chosen so that it has Precision + 3 or + 4 bits:
  // three or more bits below the kept ones, and the remainder, decide the rounding exactly.
  const int top = format.Precision + 3;
  const int64_t shift = top + b.Bits() - a.Bits();
  if (shift >= 0) {
    a.ShiftLeft(shift);
  } else {
    b.ShiftLeft(-shift);
  }
  b.ShiftLeft(top);
  uint64_t quotient = 0;
  for (int bit = top; bit >= 0; --bit) {
    if (a.AtLeast(b)) {
      a.Subtract(b);
      quotient |= uint64_t{1} << bit;
    }
    b.ShiftRightOne();
  }
  sticky = a.Count != 0;

  const int quotientBits = std::bit_width(quotient);
  const int64_t leading = quotientBits - 1 + power10 - shift;  // value in [2^leading, 2^(leading + 1))
  const int64_t keep =
      leading >= format.MinExponent ? format.Precision : format.Precision - (format.MinExponent - leading);
  if (keep < 0) return {};  // under half the least subnormal
  const int drop = quotientBits - static_cast<int>(keep);
  uint64_t significand = quotient >> drop;
  const uint64_t low = quotient & ((uint64_t{1} << drop) - 1);
  const uint64_t half = uint64_t{1} << (drop - 1);
  if (low > half || (low == half && (sticky || (significand & 1) != 0))) ++significand;
  return {significand, leading + 1 - keep, false};
}

}  // namespace

double DecimalToDouble(std::string_view digits, int64_t exponent) {
  const Rounded r = Round(digits, exponent, DOUBLE);
  if (r.Infinite) return HUGE_VAL;
  return std::ldexp(static_cast<double>(r.Significand), static_cast<int>(r.Power));
}

float DecimalToFloat(std::string_view digits, int64_t exponent) {
  const Rounded r = Round(digits, exponent, FLOAT);
  if (r.Infinite) return HUGE_VALF;
  return std::ldexp(static_cast<float>(r.Significand), static_cast<int>(r.Power));
}

std::optional<double> ReadDecimal(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  const bool negative = i < n && text[i] == '-';
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t start = i;
  size_t digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  const std::string_view mantissa = text.substr(start, i - start);
  int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negativeExponent = i < n && text[i] == '-';
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    const size_t exponentStart = i;
    // Held short of overflow: far past 10^1000 every value is infinity or zero anyway.
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == exponentStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  const double value = DecimalToDouble(mantissa, exponent);
  return negative ? -value : value;
}

}  // namespace quiver
