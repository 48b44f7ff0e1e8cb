#include "engine/core/DecimalText.h"

#include <bit>
#include <cmath>

namespace quiver {

namespace {

// Past this many significant digits the rest only says whether anything nonzero follows: a value
// halfway between two doubles never needs more than 767 digits, so a nonzero tail stands for "a
// little above" and is kept as one more digit 1.
constexpr int64_t MAX_DIGITS = 800;

// A whole number in 32-bit words, lowest first. The largest ever held: 801 digits shifted up by
// 10^1124's length in bits and a little more, under 2,700 bits.
struct Big {
  static constexpr int WORDS = 96;
  uint32_t Word[WORDS] = {};
  int Count = 0;  // words in use, the top one nonzero

  void MultiplyAdd(uint32_t factor, uint32_t add) {
    uint64_t carry = add;
    for (int i = 0; i < Count; ++i) {
      const uint64_t t = uint64_t{Word[i]} * factor + carry;
      Word[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) Word[Count++] = static_cast<uint32_t>(carry);
  }
  void MultiplyByPowerOfFive(int64_t power) {
    for (; power >= 13; power -= 13) MultiplyAdd(1220703125u, 0);  // 5^13, the largest in a word
    uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    MultiplyAdd(rest, 0);
  }
  int64_t Bits() const {
    return Count == 0 ? 0 : int64_t{Count - 1} * 32 + std::bit_width(Word[Count - 1]);
  }
  void ShiftLeft(int64_t bits) {
    if (Count == 0) return;
    const int words = static_cast<int>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    Word[Count + words] = 0;
    for (int i = Count - 1; i >= 0; --i) {
      const uint64_t t = uint64_t{Word[i]} << rest;
      Word[i + words + 1] |= static_cast<uint32_t>(t >> 32);
      Word[i + words] = static_cast<uint32_t>(t);
    }
    for (int i = 0; i < words; ++i) Word[i] = 0;
    Count += words + 1;
    Trim();
  }
  void ShiftRightOne() {
    for (int i = 0; i < Count; ++i) Word[i] = (Word[i] >> 1) | (i + 1 < Count ? Word[i + 1] << 31 : 0u);
    Trim();
  }
  bool AtLeast(const Big& other) const {
    if (Count != other.Count) return Count > other.Count;
    for (int i = Count - 1; i >= 0; --i) {
      if (Word[i] != other.Word[i]) return Word[i] > other.Word[i];
    }
    return true;
  }
  void Subtract(const Big& other) {  // other is at most this
    int64_t borrow = 0;
    for (int i = 0; i < Count; ++i) {
      const int64_t t = int64_t{Word[i]} - (i < other.Count ? int64_t{other.Word[i]} : 0) - borrow;
      borrow = t < 0 ? 1 : 0;
      Word[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    Trim();
  }
  void Trim() {
    while (Count > 0 && Word[Count - 1] == 0) --Count;
  }
};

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
  Big a;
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
  Big b;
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
