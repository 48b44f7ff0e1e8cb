#pragma once
// AnimationClip: a small procedural animation, written in code by whoever builds the object.
//
// Sample(target, rest, t) poses the target node for normalised time t in [0, 1]; rest is the
// target's local pose from the first time the clip's state was played, so a clip replayed midway
// (a coin pulse on every wallet change) starts again from the true rest pose instead of drifting.
//
//   AnimationClip spin;
//   spin.Duration = 2.0f;
//   spin.Loop = true;
//   spin.Sample = [](Node& n, const LocalPose& rest, float t) {
//     n.SetLocalRotation(rest.Rotation * Euler({0, 360 * t, 0}));
//   };

#include <string>

#include "engine/anim/LocalPose.h"
#include "engine/core/Callback.h"

namespace quiver {

struct AnimationClip {
  float Duration = 1.0f;   // seconds; 0 or less shows the end pose at once
  bool Loop = false;       // a loop wraps t back to 0; otherwise the end pose holds
  std::string TargetPath;  // "" animates the controller's node; else a descendant ("Body" or "Rig/Body")
  Callback<void(Node& target, const LocalPose& rest, float t)> Sample;
};

}  // namespace quiver
