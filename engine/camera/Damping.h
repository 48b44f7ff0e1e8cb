#pragma once
// Frame-rate independent smoothing shared by the camera rigs.
//
// A damping time d means: after d seconds only 1 % of a sudden jump is still left to cover. The
// approach is exponential, so 30 and 60 frames per second follow the same curve. d <= 0 is rigid.

#include <cmath>

namespace quiver {

// Fraction of the remaining gap to cover this frame.
inline float DampFraction(float dampingSeconds, float deltaSeconds) {
  if (dampingSeconds <= 0.0f) return 1.0f;
  if (deltaSeconds <= 0.0f) return 0.0f;
  constexpr float LN_NEGLIGIBLE_RESIDUAL = 4.60517019f;  // ln(100): 1 % left after the damping time
  return 1.0f - std::exp(-LN_NEGLIGIBLE_RESIDUAL * deltaSeconds / dampingSeconds);
}

}  // namespace quiver
