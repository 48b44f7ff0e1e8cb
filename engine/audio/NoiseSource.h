#pragma once
// NoiseSource: white noise for the synthesiser from its own fixed generator (xorshift32). Sounds
// come out the same on every host and every run, and making them never touches the game's shared
// random source, whose draws decide the game's outcomes.

#include <cstdint>

namespace quiver {

class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed = 0x9E3779B9u) : _state(seed != 0 ? seed : 1u) {}

  // The next value, -1 to 1.
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

 private:
  uint32_t _state;
};

}  // namespace quiver
