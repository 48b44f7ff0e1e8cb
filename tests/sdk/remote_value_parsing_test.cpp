/*
 * Table-driven checks of the parsers that turn the text of a remote setting into an int, a float
 * or a bool, and of the test that tells an out-of-range number from plain nonsense. Each table
 * pairs a text with the value it must give, where an empty optional means the text must be
 * refused, and a loop feeds every row to the parser and names the failing text. Rules a table
 * cannot express, such as exact rounding, the sign of zero and independence from the C locale,
 * have tests of their own. Only the locale test touches process-wide state, and it restores it.
 */
#include "sdk/remote/RemoteValueParsing.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace quiver::sdk {
namespace {

struct IntCase {
  const char* text;
  std::optional<int32_t> expected;
};

// Blanks around the number are allowed, blanks inside it are not, and the whole text has to be
// used up: "3abc" is refused rather than read as 3. The rows on both sides of INT32_MAX and
// INT32_MIN show that an overflow gives no value instead of wrapping or clamping.
TEST(RemoteIntegerGetter, ReadsOnlyWholeDecimal32BitNumbers) {
  const IntCase cases[] = {
      {"15", 15},
      {"0", 0},
      {"-1", -1},
      {"+7", 7},
      {"007", 7},
      {"  42\t", 42},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"12.5", std::nullopt},
      {"12.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1,000", std::nullopt},
      {"abc", std::nullopt},
      {"3abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1 2", std::nullopt},
      {"5-", std::nullopt},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(ParseRemoteInt(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

struct FloatCase {
  const char* text;
  std::optional<float> expected;
};

// Commas before the point are dropped wherever they stand between digits, so "1,2,3" is 123. A
// minus may lead or trail, and parentheses also negate, so "(5)" is -5, but two signs at once are
// refused. Too small a number becomes 0, while too large a one is refused.
TEST(RemoteFloatGetter, ReadsInvariantCultureNumbersOfAnyStyle) {
  const FloatCase cases[] = {
      {"8.5", 8.5f},
      {"10", 10.0f},
      {"-3.25", -3.25f},
      {"+2", 2.0f},
      {" 0.5 ", 0.5f},
      {"\t\n1.5\r", 1.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"1E+3", 1000.0f},
      {"2.5e-1", 0.25f},
      {"1,000.5", 1000.5f},
      {"1,2,3", 123.0f},
      {"5-", -5.0f},
      {"5 -", -5.0f},
      {"(5)", -5.0f},
      {"( 1.5 )", std::nullopt},  // no blank between "(" and the digits
      {"(1.5 )", -1.5f},
      {"0.1", 0.1f},
      {"0.000", 0.0f},
      {"3.4028234e38", 3.4028234e38f},
      {"1e-50", 0.0f},
      {"1e39", std::nullopt},  // beyond the float range
      {"Infinity", std::nullopt},
      {"NaN", std::nullopt},
      {"8,5", 85.0f},  // "," groups digits, it is never the decimal separator
      {",5", std::nullopt},
      {"1.2.3", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"abc", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"- 1", std::nullopt},
      {"--1", std::nullopt},
      {"-1-", std::nullopt},
      {"(1", std::nullopt},
      {"1)", std::nullopt},
      {"(-1)", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1 000", std::nullopt},
  };
  for (const FloatCase& c : cases) {
    const std::optional<float> parsed = ParseRemoteFloat(c.text);
    // ASSERT rather than EXPECT: it ends the test on a mismatch, so the dereferences below happen
    // only when both optionals hold a value.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << "text \"" << c.text << "\"";
    if (parsed) {
      // Exact comparison on purpose: a result one float step away fails.
      EXPECT_EQ(*parsed, *c.expected) << "text \"" << c.text << "\"";
    }
  }
}

TEST(RemoteFloatGetter, RoundsCorrectlyToSinglePrecision) {
  // Just above the midpoint between 1 and the next float: rounding through double would land
  // exactly on the midpoint and then round down to 1.
  EXPECT_EQ(ParseRemoteFloat("1.0000000596046447753906251"), std::nextafter(1.0f, 2.0f));
  // Exact midpoints round to even.
  EXPECT_EQ(ParseRemoteFloat("16777217"), 16777216.0f);
  // Floats are 2 apart here, so 16777219 lies midway between 16777218 and 16777220; the tie goes
  // up to the even significand, while the tie above goes down.
  EXPECT_EQ(ParseRemoteFloat("16777219"), 16777220.0f);
  // Many digits and a large exponent that cancel each other.
  EXPECT_EQ(ParseRemoteFloat("0.00000000000000000000000000000000000000000000000000125e51"), 1.25f);
}

TEST(RemoteFloatGetter, KeepsTheSignOfZero) {
  const std::optional<float> negativeZero = ParseRemoteFloat("-0");
  ASSERT_TRUE(negativeZero.has_value());
  // -0.0f == 0.0f is true, so an equality check could not see a lost sign.
  EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(RemoteFloatGetter, ReadsAPointAsDecimalSeparatorWhateverTheCLocale) {
  const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  // A null name only queries the locale. The answer is copied because later setlocale calls may
  // overwrite the returned text.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* chosen = nullptr;
  for (const char* name : commaLocales) {
    // A failed call returns null and leaves the locale as it was, so skipping below needs no
    // restore.
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::optional<float> parsed = ParseRemoteFloat("8.5");
  const std::optional<float> comma = ParseRemoteFloat("8,5");
  // The locale belongs to the whole process, so it is put back before the results are checked and
  // before another test runs.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(parsed, 8.5f);
  EXPECT_EQ(comma, 85.0f);
}

struct BoolCase {
  const char* text;
  std::optional<bool> expected;
};

TEST(RemoteBooleanGetter, ReadsTrueOrFalseInAnyLetterCase) {
  const BoolCase cases[] = {
      {"true", true},      {"TRUE", true},      {"True", true},          {"tRuE", true},
      {"false", false},    {"FALSE", false},    {"False", false},        {" false\t", false},
      {"0", std::nullopt}, {"1", std::nullopt}, {"yes", std::nullopt},   {"no", std::nullopt},
      {"", std::nullopt},  {"t", std::nullopt}, {"truee", std::nullopt}, {"true false", std::nullopt},
  };
  for (const BoolCase& c : cases) {
    EXPECT_EQ(ParseRemoteBool(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

struct NonFiniteCase {
  const char* text;
  bool nonFinite;
};

// True needs a well-formed number too big for a float, or a spelling of infinity or NaN: "
// (1,000e40) " is -1e43, far past about 3.4e38. "1e-50" is false because it reads as 0, and
// "infinite" because the whole text must match.
TEST(RemoteFloatGetter, TellsARefusedNumberBeyondEveryFloatFromTextThatIsNoNumber) {
  const NonFiniteCase cases[] = {
      {"1e39", true}, {"-3.5e38", true},   {" (1,000e40) ", true}, {"inf", true},
      {"-INF", true}, {"+Infinity", true}, {" nan ", true},        {"NaN", true},
      {"8.5", false}, {"1e-50", false},    {"3.4e38", false},      {"fast", false},
      {"", false},    {"infinite", false}, {"1e", false},          {"nan nan", false},
  };
  for (const NonFiniteCase& c : cases) {
    EXPECT_EQ(IsNonFiniteFloatText(c.text), c.nonFinite) << "text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace quiver::sdk
