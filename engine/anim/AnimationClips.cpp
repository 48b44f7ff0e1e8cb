#include "engine/anim/AnimationClips.h"

#include <cmath>

namespace quiver {
namespace AnimationClips {

AnimationClip FallOver(const FallOverSettings& settings) {
  AnimationClip clip;
  clip.Duration = settings.Duration;
  clip.Loop = false;
  clip.TargetPath = settings.TargetPath;
  const float angle = settings.Angle;
  const float sink = settings.Sink;
  clip.Sample = [angle, sink](Node& target, const LocalPose& rest, float t) {
    const float fall = t * t;  // ease-in: slow to tip, fast to land, like a body under gravity
    target.SetLocalRotation(rest.Rotation * Euler(Vec3(angle * fall, 0.0f, 0.0f)));
    target.SetLocalPosition(rest.Position - Vec3(0.0f, sink * fall, 0.0f));
  };
  return clip;
}

AnimationClip Pulse(const PulseSettings& settings) {
  AnimationClip clip;
  clip.Duration = settings.Duration;
  clip.Loop = false;
  clip.TargetPath = settings.TargetPath;
  const float amplitude = settings.Amplitude;
  clip.Sample = [amplitude](Node& target, const LocalPose& rest, float t) {
    constexpr float PI = 3.14159265f;
    // Exactly 1 at both ends, so the icon comes back to its true size.
    const float swell = (t <= 0.0f || t >= 1.0f) ? 0.0f : std::sin(PI * t);
    target.SetLocalScale(rest.Scale * (1.0f + amplitude * swell));
  };
  return clip;
}

}  // namespace AnimationClips
}  // namespace quiver
