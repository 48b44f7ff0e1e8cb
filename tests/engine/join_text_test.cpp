// Messages joined without a stream read exactly as a stream would have written them: log lines and
// level problems keep their wording on every host.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/JoinText.h"

namespace quiver {
namespace {

// The expected side of the comparisons. A fresh stream for each call means the default format
// applies: six significant digits and no flags left over from an earlier value.
template <class T>
std::string Streamed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(JoinTextTest, NumbersReadAsAStreamWritesThem) {
  // Some values sit around the stream's switch to an exponent: with six digits 123456.0 stays
  // 123456, while 1234567.0 becomes 1.23457e+06.
  for (const double d : {0.0, -0.0, 0.1, 1.5, -2.25, 1e6, 123456.0, 1234567.0, 1e-5, 3.14159265358979,
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(JoinText(d), Streamed(d));
    EXPECT_EQ(JoinText(static_cast<float>(d)), Streamed(static_cast<float>(d)));
  }
  // The texts are compared, not the numbers, since a NaN equals nothing.
  EXPECT_EQ(JoinText(std::nan("")), Streamed(std::nan("")));
  for (const int64_t i : {int64_t{0}, int64_t{-1}, int64_t{42}, std::numeric_limits<int64_t>::min(),
                          std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(JoinText(i), Streamed(i));
  }
  EXPECT_EQ(JoinText(std::numeric_limits<int32_t>::min()), Streamed(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(JoinText(std::numeric_limits<uint64_t>::max()), Streamed(std::numeric_limits<uint64_t>::max()));
  EXPECT_EQ(JoinText(static_cast<int16_t>(-7)), Streamed(static_cast<int16_t>(-7)));
  EXPECT_EQ(JoinText(size_t{300}), Streamed(size_t{300}));
}

TEST(JoinTextTest, TextCharactersAndFlagsGoInAsThemselves) {
  const std::string name = "Level_3";
  const std::string_view view = "view";
  EXPECT_EQ(JoinText("Loaded ", name, ' ', view, " x", 2, " ÷", 3.5f), "Loaded Level_3 view x2 ÷3.5");
  // Without boolalpha a stream writes 1 and 0, so both sides must be "10".
  EXPECT_EQ(JoinText(true, false), Streamed(true) + Streamed(false));
  // A stream takes uint8_t for a character, so this reads A and not 65.
  EXPECT_EQ(JoinText(static_cast<uint8_t>('A')), Streamed(static_cast<uint8_t>('A')));
  EXPECT_EQ(JoinText(), "");
  // An unscoped enum converts to its integer, so One reads as 1.
  enum Plain { Zero, One };
  EXPECT_EQ(JoinText(One), Streamed(One));
}

}  // namespace
}  // namespace quiver
