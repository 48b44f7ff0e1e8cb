#pragma once
// The game's one source of randomness: a small PCG32 generator of our own, so that a seed gives the
// same draws on every platform and standard library (native and web replays of one seed and one
// input trace match). Never use std:: distributions or rand() in game code.
//
//   Random& random = Random::Shared();       // the process-wide source the game draws from
//   float spread = random.Range(-1.5f, 1.5f); // float ranges include both ends
//   int32_t lane = random.Range(0, 3);        // integer ranges exclude the upper end: 0, 1 or 2
//
// Not thread-safe: like everything in the game, it is used from the main loop only.

#include <cstdint>

namespace quiver {

class Random {
 public:
  // The seed of the shared source until the host reseeds it (from --seed).
  static constexpr uint64_t DEFAULT_SEED = 0x5155495645520001ull;
  // The stream a plain seed selects; Seed(seed, stream) picks another one.
  static constexpr uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbull;

  explicit Random(uint64_t seed) { Seed(seed); }
  Random(uint64_t seed, uint64_t stream) { Seed(seed, stream); }

  // The process-wide source every game system draws from. Created on first use with DEFAULT_SEED;
  // the host reseeds it once at start-up so that a run can be replayed exactly.
  static Random& Shared();

  void Seed(uint64_t seed) { Seed(seed, DEFAULT_STREAM); }
  void Seed(uint64_t seed, uint64_t stream);

  // 32 uniformly distributed bits.
  uint32_t NextU32();
  // Uniform in [0, 1], both ends included: 2^24 evenly spaced values from exactly 0 to exactly 1.
  float Value();
  // Uniform in [min, max], both ends included; the ends come out exactly.
  float Range(float min, float max);
  // Uniform in [min, max): min included, max excluded, without modulo bias. Returns min when
  // max <= min.
  int32_t Range(int32_t min, int32_t max);

  // The mappings behind Value() and Range(float, float), for checking their ends: the lowest draw
  // gives exactly 0 (min), the highest exactly 1 (max).
  static float UnitFromBits(uint32_t bits);
  static float Lerp(float min, float max, float t);

 private:
  uint64_t _state = 0;
  uint64_t _increment = 0;
};

}  // namespace quiver
