#pragma once
// The body rig that keeps a virtual camera behind and above its follow target, like a camera held
// over the target's shoulder. All offsets are in the follow target's own frame, so the camera turns
// with the target along the track.
//
//   shoulder = target + rotation * ShoulderOffset
//   hand     = shoulder + rotation * (0, VerticalArmLength, 0)
//   camera   = hand - rotation * (0, 0, CameraDistance)      (behind, against the target's forward)
//
// The camera looks along the target's forward unless a Composer aims it.

#include "engine/core/Math.h"

namespace quiver {

struct ThirdPersonFollow {
  Vec3 ShoulderOffset{0.0f, 0.0f, 0.0f};  // from the follow target, in its frame
  float VerticalArmLength = 0.0f;         // up from the shoulder, in the target's frame
  float CameraDistance = 5.0f;            // back from the arm's end, along the target's forward
  // Seconds to settle after the target jumps, per axis of the target's frame (x sideways, y up,
  // z along the track); 0 follows rigidly. See Damping.h.
  Vec3 Damping{0.0f, 0.0f, 0.0f};

  // Where the camera wants to be for a target at this placement (no damping).
  [[nodiscard]] Vec3 DesiredPosition(Vec3 targetPosition, Quat targetRotation) const {
    const Vec3 hand = ShoulderOffset + Vec3(0.0f, VerticalArmLength, 0.0f);
    return targetPosition + targetRotation * (hand - Vec3(0.0f, 0.0f, CameraDistance));
  }
};

}  // namespace quiver
