#include "engine/core/Random.h"

namespace quiver {

namespace {
constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ull;
// Value() keeps the top 24 bits of a draw: exactly what a float's significand holds.
constexpr uint32_t VALUE_STEPS = (1u << 24) - 1u;
}  // namespace

Random& Random::Shared() {
  static Random shared(DEFAULT_SEED);
  return shared;
}

void Random::Seed(uint64_t seed, uint64_t stream) {
  // The reference PCG32 seeding: the increment must be odd; two steps mix the seed in.
  _state = 0;
  _increment = (stream << 1u) | 1u;
  NextU32();
  _state += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = _state;
  _state = old * PCG_MULTIPLIER + _increment;  // unsigned: wraps by definition
  const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Value() { return UnitFromBits(NextU32()); }

float Random::Range(float min, float max) { return Lerp(min, max, Value()); }

float Random::UnitFromBits(uint32_t bits) {
  const uint32_t steps = bits >> 8u;
  // Both operands are exact in a float and IEEE division is correctly rounded: same on every
  // platform; 0 maps to 0 and VALUE_STEPS to exactly 1.
  return static_cast<float>(steps) / static_cast<float>(VALUE_STEPS);
}

float Random::Lerp(float min, float max, float t) {
  // The weighted form, rather than min + (max - min) * t, gives exactly min at t = 0 and exactly
  // max at t = 1, and never overflows on wide ranges. In double the products of floats are exact,
  // so the one rounding keeps the result between the ends.
  return static_cast<float>(static_cast<double>(min) * (1.0 - static_cast<double>(t)) +
                            static_cast<double>(max) * static_cast<double>(t));
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Reject the few lowest draws that would make some results more likely than others.
  const uint32_t threshold = (0u - span) % span;
  for (;;) {
    const uint32_t draw = NextU32();
    if (draw >= threshold) return static_cast<int32_t>(static_cast<int64_t>(min) + draw % span);
  }
}

}  // namespace quiver
