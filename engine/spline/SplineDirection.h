#pragma once
// Which way along a track something moves: toward percent 1 (Forward) or toward percent 0.

namespace quiver {

enum class SplineDirection : int { Forward = 1, Backward = -1 };

[[nodiscard]] inline double DirectionSign(SplineDirection direction) {
  return direction == SplineDirection::Backward ? -1.0 : 1.0;
}

[[nodiscard]] inline SplineDirection Reversed(SplineDirection direction) {
  return direction == SplineDirection::Backward ? SplineDirection::Forward : SplineDirection::Backward;
}

}  // namespace quiver
