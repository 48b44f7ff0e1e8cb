#pragma once
// How a looping tween or sequence starts its next pass.

#include <cstdint>

namespace quiver {

enum class LoopType : uint8_t {
  Restart,  // every pass runs from the start value to the end value again
  Yoyo,     // passes alternate forward and backward (ping-pong)
};

inline constexpr int ENDLESS_LOOPS = -1;

}  // namespace quiver
