/*
 * Holds the random generator to exact recorded draws and to the limits of its ranges. The recorded
 * tests compare for equality, so a change to seeding, to the generator step or to how a word
 * becomes a value fails them even if the results still look random. The range tests run generators
 * of their own from fixed seeds, so a failure repeats on the next run. One test reseeds the shared
 * instance and puts the default seed back when it is done.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>

namespace quiver {
namespace {

struct GoldenCase {
  uint64_t seed;
  std::array<uint32_t, 6> first;
};

// Replays recorded on one platform must match every other: these are the draws every build must make.
TEST(Random, SeedsGiveTheRecordedSequences) {
  const GoldenCase cases[] = {
      {1, {0xf063dc4bu, 0xb1241f91u, 0xf842f2c2u, 0xa65b6d95u, 0x4e014d81u, 0xc31bf73fu}},
      {42, {0x713066eau, 0x3c7a0d56u, 0xf424216au, 0x25c89145u, 0x43e7ef3eu, 0x90cff60cu}},
  };
  for (const GoldenCase& golden : cases) {
    Random random(golden.seed);
    for (uint32_t expected : golden.first) EXPECT_EQ(random.NextU32(), expected) << "seed " << golden.seed;
  }
}

TEST(Random, GeneratorMatchesThePublishedPcg32Reference) {
  // The reference generator's demo output for seed 42 on stream 54.
  Random random(42, 54);
  for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(random.NextU32(), expected);
  }
}

// Each kind of draw starts again from a known seed, so the values follow from the words recorded
// above. Seed 42 begins with 0x713066ea, about 0.4421 of the full 32-bit range, and -2.5 + 9.5 *
// 0.4421 gives the 1.7004 expected from the float range.
TEST(Random, DerivedDrawsAreTheRecordedOnes) {
  Random values(42);
  for (float expected : {0.442144781f, 0.236237362f, 0.953676343f, 0.147591665f}) EXPECT_EQ(values.Value(), expected);
  Random floats(42);
  for (float expected : {1.70037544f, -0.255745053f, 6.55992508f, -1.09787917f}) {
    EXPECT_EQ(floats.Range(-2.5f, 7.0f), expected);
  }
  // The span is 7. Seed 1 begins with 4033076299, a multiple of 7, which gives the low end -3; its
  // third word leaves a remainder of 2 and gives -1.
  Random ints(1);
  for (int32_t expected : {-3, -3, -1, -1, 3, 2, 1, 1}) EXPECT_EQ(ints.Range(-3, 4), expected);
}

TEST(Random, ReseedingRestartsTheSequence) {
  Random random(7);
  const uint32_t first = random.NextU32();
  // A second draw moves the state further on, so Seed has to restart the sequence and not merely
  // step back once.
  random.NextU32();
  random.Seed(7);
  EXPECT_EQ(random.NextU32(), first);
  Random other(8);
  EXPECT_NE(other.NextU32(), first);
}

TEST(Random, SharedSourceIsOneInstanceTheHostCanReseed) {
  EXPECT_EQ(&Random::Shared(), &Random::Shared());
  Random::Shared().Seed(42);
  EXPECT_EQ(Random::Shared().NextU32(), 0x713066eau);
  // The instance outlives this test, so the default seed goes back in for whatever uses it next in
  // the same process.
  Random::Shared().Seed(Random::DEFAULT_SEED);
}

TEST(Random, UnitMappingReachesBothEndsExactly) {
  EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
  // The low eight bits make no difference at either end: 0xff still maps to 0 and 0xffffff00
  // already to 1. The first step up from 0 is 0x100, and 0xfffffeff is one step short of 1.
  EXPECT_EQ(Random::UnitFromBits(0xffu), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xffffffffu), 1.0f);
  EXPECT_EQ(Random::UnitFromBits(0xffffff00u), 1.0f);
  EXPECT_LT(Random::UnitFromBits(0xfffffeffu), 1.0f);
  EXPECT_GT(Random::UnitFromBits(0x100u), 0.0f);
}

struct FloatRangeCase {
  float min;
  float max;
};

TEST(Random, FloatRangeEndsComeOutExactlyAndDrawsStayInside) {
  const FloatRangeCase cases[] = {
      {0.1f, 0.7f},  // (max - min) + min would miss 0.7 by rounding
      {-3.3f, 9.9f},
      {-1.0f, -0.2f},
      {1e-7f, 3e-7f},
      {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},  // span overflows a float
      {5.0f, 5.0f},
  };
  for (const FloatRangeCase& range : cases) {
    EXPECT_EQ(Random::Lerp(range.min, range.max, Random::UnitFromBits(0u)), range.min);
    EXPECT_EQ(Random::Lerp(range.min, range.max, Random::UnitFromBits(0xffffffffu)), range.max);
    Random random(3);
    for (int i = 0; i < 2000; ++i) {
      const float drawn = random.Range(range.min, range.max);
      ASSERT_GE(drawn, range.min);
      // A float range includes its upper end, unlike the integer range, which stops short of it.
      ASSERT_LE(drawn, range.max);
    }
  }
}

struct IntRangeCase {
  int32_t min;
  int32_t max;
};

TEST(Random, IntRangeCoversMinButNeverReachesMax) {
  const IntRangeCase cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-7, -4}};
  for (const IntRangeCase& range : cases) {
    Random random(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
      const int32_t drawn = random.Range(range.min, range.max);
      ASSERT_GE(drawn, range.min);
      ASSERT_LT(drawn, range.max);
      seen.insert(drawn);
    }
    // The draws were all inside the range, so as many distinct values as the range is wide means
    // none was missed. For {10, 11} that is the single value 10.
    EXPECT_EQ(static_cast<int32_t>(seen.size()), range.max - range.min) << "every value of a small range shows up";
  }
}

TEST(Random, IntRangeAcrossTheWholeIntRangeDoesNotOverflow) {
  Random random(5);
  constexpr int32_t LOW = std::numeric_limits<int32_t>::min();
  constexpr int32_t HIGH = std::numeric_limits<int32_t>::max();
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    // The span here is 2^32 - 1, which does not fit an int32_t.
    const int32_t drawn = random.Range(LOW, HIGH);
    ASSERT_LT(drawn, HIGH);
    negative = negative || drawn < 0;
    positive = positive || drawn > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrReversedIntRangeReturnsMinWithoutDrawing) {
  for (const IntRangeCase& range : {IntRangeCase{4, 4}, IntRangeCase{9, 2}}) {
    Random random(1);
    EXPECT_EQ(random.Range(range.min, range.max), range.min);
    // This is the first recorded word for seed 1, so the range call above left the generator's
    // state alone.
    EXPECT_EQ(random.NextU32(), 0xf063dc4bu) << "no draw was spent";
  }
}

TEST(Random, IntRangeIsUnbiasedForAnAwkwardSpan) {
  // A span just above 2^31 makes plain modulo pick the lower half about twice as often.
  constexpr int32_t SPAN_MAX = std::numeric_limits<int32_t>::max();
  constexpr int32_t SPAN_MIN = -(1 << 30) - (1 << 29);
  Random random(9);
  int lowHalf = 0;
  constexpr int DRAWS = 4000;
  // The ends add up to 536870911, which puts the middle at 268435455.
  const int64_t middle = (static_cast<int64_t>(SPAN_MIN) + SPAN_MAX) / 2;
  for (int i = 0; i < DRAWS; ++i) lowHalf += random.Range(SPAN_MIN, SPAN_MAX) < middle ? 1 : 0;
  EXPECT_NEAR(lowHalf, DRAWS / 2, DRAWS / 10);
}

}  // namespace
}  // namespace quiver
