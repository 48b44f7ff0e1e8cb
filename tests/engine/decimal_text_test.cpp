// The game's decimal reader gives, bit for bit, the double strtod and the float strtof give for the
// same text: level files, remote values and the ad script read the same numbers as before on every
// host. Checked against the C library over hand-picked hard cases, many random numbers in the ways
// they get written, and texts exactly halfway between two neighbours (and a hair either side).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DecimalText.h"
#include "tests/engine/seeded_bits.h"

namespace quiver {
namespace {

using Rng = SeededBits;

// The mantissa's digits (the point dropped) and the exponent that makes digits × 10^exponent the
// text's value, for texts of the form [-]d[.ddd][e[+-]dd]; the sign is returned apart.
struct Split {
  bool Negative = false;
  std::string Digits;
  int64_t Exponent = 0;
};
Split SplitText(const std::string& text) {
  Split s;
  size_t i = 0;
  if (text[i] == '-' || text[i] == '+') s.Negative = text[i++] == '-';
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
    } else {
      s.Digits.push_back(text[i]);
      if (point) --s.Exponent;
    }
  }
  if (i < text.size()) s.Exponent += std::strtoll(text.c_str() + i + 1, nullptr, 10);
  return s;
}

// Every way in to the reader gives the C library's value for text.
void ExpectAsTheCLibrary(const std::string& text) {
  SCOPED_TRACE(text);
  const double wanted = std::strtod(text.c_str(), nullptr);
  const std::optional<double> read = ReadDecimal(text);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(wanted)) << *read << " vs " << wanted;
  const Split split = SplitText(text);
  const double d = DecimalToDouble(split.Digits, split.Exponent);
  EXPECT_EQ(std::bit_cast<uint64_t>(split.Negative ? -d : d), std::bit_cast<uint64_t>(wanted));
  const float wantedFloat = std::strtof(text.c_str(), nullptr);
  const float f = DecimalToFloat(split.Digits, split.Exponent);
  EXPECT_EQ(std::bit_cast<uint32_t>(split.Negative ? -f : f), std::bit_cast<uint32_t>(wantedFloat))
      << f << " vs " << wantedFloat;
}

std::string Printed(const char* format, int precision, double value) {
  char text[2000];
  std::snprintf(text, sizeof text, format, precision, value);
  return text;
}

TEST(DecimalTextTest, HardCasesReadAsTheCLibraryReadsThem) {
  const std::string longOnes(900, '1');
  for (const std::string& text : std::vector<std::string>{
           "0", "-0", "0.0", "-0.0", "000.000e5", "1", "-1", "1.", ".5", "0.1", "0.2", "0.3", "3.14159",
           "123456789012345678901234567890", "9007199254740992", "9007199254740993", "9007199254740994",
           "9007199254740995", "9007199254740993.00000000000000000000000000000001",
           "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308",
           "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
           "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125e-324",
           "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e308", "1e309",
           "-1e400", "1e-400", "1e-45", "1.4e-45", "7e-46", "7.1e-46", "1.17549435e-38", "3.4028234e38",
           "3.4028235e38", "3.40282357e38", "3.4028236e38", "1e39", "16777217", "16777216.5",
           "0.000000000000000000000000000000000000000000001", "1" + longOnes, "0." + longOnes + "e-200",
           "1" + std::string(850, '0') + "1e-850", "5e-324", "8.988465674311579e307", "1e23", "8.5e-323",
           "1.00000005960464477539062500000000000000000000001", "1.000000059604644775390625"}) {
    ExpectAsTheCLibrary(text);
  }
}

TEST(DecimalTextTest, RandomNumbersReadAsTheCLibraryReadsThem) {
  Rng rng{20261225};
  for (int n = 0; n < 4000; ++n) {
    // Any finite double from its bits: normal, subnormal, every size.
    double value = std::bit_cast<double>(rng.Next());
    if (!std::isfinite(value)) continue;
    for (const int precision : {0, 1, 5, 8, 9, 14, 15, 16, 17, 20, 30}) ExpectAsTheCLibrary(Printed("%.*e", precision, value));
    // And the way a person writes one: a few digits around the point.
    value = static_cast<double>(rng.Next() % 2000000) / std::pow(10.0, rng.Below(9)) * (rng.Below(2) ? 1 : -1);
    ExpectAsTheCLibrary(Printed("%.*f", rng.Below(12), value));
  }
  for (int n = 0; n < 20000; ++n) {
    // Random digits of any length before a random exponent, across both types' whole ranges.
    std::string text = rng.Below(2) ? "-" : "";
    const int length = 1 + rng.Below(rng.Below(4) == 0 ? 60 : 20);
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('0' + rng.Below(10)));
    const int exponent = rng.Below(2) ? rng.Below(720) - 360 : rng.Below(110) - 60;
    text += "e" + std::to_string(exponent);
    ExpectAsTheCLibrary(text);
  }
}

TEST(DecimalTextTest, TextsHalfwayBetweenNeighboursRoundToTheEvenOne) {
  if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "needs a long double that holds a midpoint";
  Rng rng{7};
  for (int n = 0; n < 1500; ++n) {
    // A double (now and then a subnormal, now and then a float) and the exact value halfway to the
    // next one up, written in full; then a hair above it, far past the digits that tell them apart.
    double value = std::bit_cast<double>(rng.Next() >> 1);
    if (n % 5 == 0) value = std::bit_cast<double>(rng.Next() >> 13);
    if (!std::isfinite(value)) continue;
    const long double mid = (static_cast<long double>(value) + std::nextafter(value, INFINITY)) / 2;
    std::vector<std::string> texts;
    char text[1300];
    std::snprintf(text, sizeof text, "%.1100Le", mid);
    texts.push_back(text);
    if (n % 3 == 0) {
      const float single = std::bit_cast<float>(static_cast<uint32_t>(rng.Next() >> 33));
      if (std::isfinite(single)) {
        const double floatMid = (static_cast<double>(single) + std::nextafter(single, INFINITY)) / 2;
        std::snprintf(text, sizeof text, "%.200e", floatMid);
        texts.push_back(text);
      }
    }
    for (size_t t = 0, count = texts.size(); t < count; ++t) {
      std::string mantissa = texts[t].substr(0, texts[t].find('e'));
      while (mantissa.back() == '0') mantissa.pop_back();
      const std::string exponent = texts[t].substr(texts[t].find('e'));
      texts[t] = mantissa + exponent;
      texts.push_back(mantissa + "000000001" + exponent);
      texts.push_back(mantissa + std::string(900, '0') + "1" + exponent);
    }
    for (const std::string& each : texts) ExpectAsTheCLibrary(each);
  }
}

TEST(DecimalTextTest, ReadsOnlyAWholeDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  for (const Case& c : std::vector<Case>{
           {"", std::nullopt},        {"-", std::nullopt},       {"+", std::nullopt},
           {".", std::nullopt},       {"-.", std::nullopt},      {"1.2.3", std::nullopt},
           {"1e", std::nullopt},      {"1e+", std::nullopt},     {"e5", std::nullopt},
           {" 1", std::nullopt},      {"1 ", std::nullopt},      {"0x10", std::nullopt},
           {"inf", std::nullopt},     {"nan", std::nullopt},     {"1e5x", std::nullopt},
           {"--1", std::nullopt},     {"1,5", std::nullopt},     {"+1.5E-3", 1.5e-3},
           {"-.5", -0.5},             {"7.", 7.0},               {"1e0400", INFINITY},
           {"1e99999999999999999999", INFINITY},                 {"-1e-99999999999999999999", -0.0},
           {"0e99999999999999999999", 0.0}}) {
    SCOPED_TRACE(c.text);
    const std::optional<double> read = ReadDecimal(c.text);
    ASSERT_EQ(read.has_value(), c.value.has_value());
    if (read) {
      EXPECT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(*c.value));
    }
  }
}

}  // namespace
}  // namespace quiver
