#pragma once
// Seeded 64-bit patterns for the number tests (every double's bits, digits, exponents): the same
// sequence on every machine, so a failing value can be found again from its seed.

#include <cstdint>

namespace quiver {

struct SeededBits {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

}  // namespace quiver
