#pragma once
// The aim rig of a virtual camera: turns the camera to look at a point near its look-at target.
// The tracked-object offset is in the look-at target's own frame, so "7 ahead, 1 up" stays ahead of
// the target as the track turns.

#include "engine/core/Math.h"

namespace quiver {

struct Composer {
  Vec3 TrackedObjectOffset{0.0f, 0.0f, 0.0f};  // from the look-at target, in its frame
  float Damping = 0.0f;                        // seconds to settle the aim; 0 aims exactly

  [[nodiscard]] Vec3 AimPoint(Vec3 targetPosition, Quat targetRotation) const {
    return targetPosition + targetRotation * TrackedObjectOffset;
  }
};

}  // namespace quiver
