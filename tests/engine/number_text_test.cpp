// The game's number writer gives, character for character, the text the C library's snprintf
// gives for the same double: log lines, bonus labels and numbers shown back from level files read
// as before on every host. Checked in every notation the game writes (and a few precisions more)
// over hand-picked hard cases, values exactly halfway between two written ones, and many random
// doubles and floats.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"
#include "tests/engine/seeded_bits.h"

namespace quiver {
namespace {

using Rng = SeededBits;

struct Form {
  Notation notation;
  const char* format;  // the same, for snprintf, precision from the argument
  int precision;
};

// What the game writes ("%g", "%.*e" for 0 to 16 digits, "%.1f"), and some more precisions.
std::vector<Form> Forms() {
  std::vector<Form> forms;
  for (const int p : {0, 1, 2, 6, 10, 17, 25}) forms.push_back({Notation::General, "%.*g", p});
  for (int p = 0; p <= 17; ++p) forms.push_back({Notation::Scientific, "%.*e", p});
  forms.push_back({Notation::Scientific, "%.*e", 40});
  for (const int p : {0, 1, 2, 3, 6, 20}) forms.push_back({Notation::Fixed, "%.*f", p});
  return forms;
}

void ExpectAsTheCLibrary(double value) {
  static const std::vector<Form> forms = Forms();
  for (const Form& form : forms) {
    char wanted[1500];
    std::snprintf(wanted, sizeof wanted, form.format, form.precision, value);
    std::string written = "x";  // appended, not replaced
    AppendNumber(written, value, form.notation, form.precision);
    ASSERT_EQ(written, std::string("x") + wanted) << form.format << " " << form.precision << " of bits "
                                                  << std::hex << std::bit_cast<uint64_t>(value);
  }
}

TEST(NumberTextTest, HardCasesWriteAsTheCLibraryWritesThem) {
  using limits = std::numeric_limits<double>;
  using floats = std::numeric_limits<float>;
  for (const double value : {0.0, -0.0, limits::infinity(), -limits::infinity(), limits::quiet_NaN(),
                             -limits::quiet_NaN(), limits::max(), -limits::max(), limits::min(), limits::denorm_min(),
                             std::nextafter(limits::min(), 0.0), 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375,
                             0.05, 0.15, 0.25, 0.35, 0.45, 9.5, 99.95, 999.5, 9.995, 9.9999995, 99999.95,
                             999999.5, 9999995.0, 999999.4999999999, 0.0001, 0.00001, 9.99995e-5, 9.999995e-5,
                             123456.0, 1234567.0, 1e15, 1e16, 1e22, 1e23, 9007199254740992.0,
                             9007199254740993.0, 18446744073709551616.0, 5e-324, 1e-300, 1e300,
                             2.2250738585072011e-308, 0.1, 0.2, 0.3, 3.14159265358979, 2.718281828459045,
                             static_cast<double>(0.1f), static_cast<double>(1.1f), static_cast<double>(5.2f),
                             static_cast<double>(floats::max()), static_cast<double>(floats::min()),
                             static_cast<double>(floats::denorm_min()), 16777216.0, 16777217.0}) {
    ExpectAsTheCLibrary(value);
  }
}

TEST(NumberTextTest, ValuesHalfwayBetweenTwoWrittenOnesTakeTheEvenDigit) {
  Rng rng{15};
  for (int n = 0; n < 3000; ++n) {
    // A whole number of halves, quarters, ... of a power of ten: exactly halfway cases for "%.1f",
    // "%.0f", "%.2f" and for "%.*e" of the few digits it has.
    const double whole = static_cast<double>(rng.Next() % 2000000) + 0.5;
    const double value = whole / std::exp2(rng.Below(8)) * std::pow(10.0, rng.Below(7) - 3);
    ExpectAsTheCLibrary(rng.Below(2) ? value : -value);
  }
  for (int digits = 1; digits <= 17; ++digits) {
    // 10^digits + 5 and its neighbours, written to digits significant figures: halfway, and either side.
    const double middle = std::pow(10.0, digits) + 5;
    for (const double value : {middle - 10, middle, middle + 10, middle * 2 - 10}) ExpectAsTheCLibrary(value);
  }
}

TEST(NumberTextTest, RandomNumbersWriteAsTheCLibraryWritesThem) {
  Rng rng{20261225};
  for (int n = 0; n < 2000; ++n) {
    // Any double from its bits: normal, subnormal, every size.
    const double value = std::bit_cast<double>(rng.Next());
    if (std::isfinite(value)) ExpectAsTheCLibrary(value);
    // Any float, as the game's floats reach the writer.
    const float single = std::bit_cast<float>(static_cast<uint32_t>(rng.Next()));
    if (std::isfinite(single)) ExpectAsTheCLibrary(static_cast<double>(single));
    // The way numbers in the game look: a few digits around the point, as floats.
    const float near = static_cast<float>(rng.Next() % 2000000) / std::pow(10.0f, static_cast<float>(rng.Below(7)));
    ExpectAsTheCLibrary(static_cast<double>(near));
  }
}

}  // namespace
}  // namespace quiver
