#include "engine/core/NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/BigWhole.h"

namespace quiver {

namespace {

using big_whole_detail::BigWhole;

// A decimal number: Length digits from Text[Start], the first nonzero and standing for
// 10^Exponent, no trailing zeros; no digits at all is zero. Every double is exactly such a number
// of at most 767 digits.
struct Decimal {
  char Text[784];
  int Start = 0;
  int Length = 0;
  int Exponent = 0;

  char At(int i) const { return i >= 0 && i < Length ? Text[Start + i] : '0'; }
  void DropTrailingZeros() {
    while (Length > 0 && At(Length - 1) == '0') --Length;
  }
};

// The exact value of a finite double at least zero.
void ExactDigits(double value, Decimal& d) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int field = static_cast<int>(bits >> 52);
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  int power = field == 0 ? -1074 : field - 1075;  // value = significand × 2^power
  if (field != 0) significand |= uint64_t{1} << 52;
  if (significand == 0) return;
  // An odd significand keeps the number below small: value = significand × 5^-power / 10^-power.
  const int halvings = std::min(std::countr_zero(significand), std::max(-power, 0));
  significand >>= halvings;
  power += halvings;
  BigWhole n;
  n.Word[0] = static_cast<uint32_t>(significand);
  n.Word[1] = static_cast<uint32_t>(significand >> 32);
  n.Count = 2;
  n.Trim();
  if (power >= 0) {
    n.ShiftLeft(power);
  } else {
    n.MultiplyByPowerOfFive(-power);
  }
  // Nine digits at a time from the lowest, to the end of the text.
  int at = static_cast<int>(sizeof d.Text);
  while (n.Count != 0) {
    uint32_t nine = n.DivideBy(1000000000u);
    for (int i = 0; i < 9; ++i, nine /= 10) d.Text[--at] = static_cast<char>('0' + nine % 10);
  }
  while (d.Text[at] == '0') ++at;
  d.Start = at;
  d.Length = static_cast<int>(sizeof d.Text) - at;
  d.Exponent = d.Length - 1 + std::min(power, 0);
  d.DropTrailingZeros();
}

// Keeps the first keep digits (keep may be zero or less: a place above the first digit), the value
// rounded to the nearest such number, a value exactly halfway to the one whose last digit is even.
void RoundTo(Decimal& d, int keep) {
  if (keep >= d.Length) return;
  const char next = d.At(keep);  // '0' when keep is below zero: far under half
  const bool up = next > '5' || (next == '5' && (d.Length > keep + 1 || (d.At(keep - 1) - '0') % 2 == 1));
  d.Length = std::max(keep, 0);
  if (!up) {
    d.DropTrailingZeros();
    return;
  }
  int last = d.Length - 1;
  while (last >= 0 && d.At(last) == '9') --last;
  if (last < 0) {  // 9.99 up to 10.0, or nothing kept (keep 0) up to one in the place above
    ++d.Exponent;
    d.Text[d.Start] = '1';
    d.Length = 1;
    return;
  }
  ++d.Text[d.Start + last];
  d.Length = last + 1;
}

// The digits with fraction places after the point: one digit before it in scientific notation,
// then e, the sign and at least two digits of the exponent.
void Lay(std::string& out, const Decimal& d, int fraction, bool scientific) {
  const int lead = scientific ? 0 : d.Exponent;  // the place of the first digit
  for (int place = std::max(lead, 0); place >= -fraction; --place) {
    out.push_back(d.At(lead - place));
    if (place == 0 && fraction > 0) out.push_back('.');
  }
  if (!scientific) return;
  out.push_back('e');
  out.push_back(d.Exponent < 0 ? '-' : '+');
  const int size = std::abs(d.Exponent);
  if (size >= 100) out.push_back(static_cast<char>('0' + size / 100));
  out.push_back(static_cast<char>('0' + size / 10 % 10));
  out.push_back(static_cast<char>('0' + size % 10));
}

}  // namespace

void AppendNumber(std::string& out, double value, Notation notation, int precision) {
  if (std::signbit(value)) out.push_back('-');
  if (std::isnan(value) || std::isinf(value)) {
    out.append(std::isnan(value) ? "nan" : "inf");
    return;
  }
  Decimal d;
  ExactDigits(std::fabs(value), d);
  if (notation == Notation::Fixed) {
    RoundTo(d, d.Exponent + 1 + precision);
    Lay(out, d, precision, false);
  } else if (notation == Notation::Scientific) {
    RoundTo(d, precision + 1);
    Lay(out, d, precision, true);
  } else {
    // Scientific when the rounded value's exponent is below -4 or not below the digits asked for.
    const int significant = std::max(precision, 1);
    RoundTo(d, significant);
    const bool scientific = d.Exponent < -4 || d.Exponent >= significant;
    Lay(out, d, std::max(d.Length - 1 - (scientific ? 0 : d.Exponent), 0), scientific);
  }
}

}  // namespace quiver
