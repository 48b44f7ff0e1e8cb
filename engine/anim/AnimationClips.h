#pragma once
// Ready-made clips for the game's objects.
//
//   FallOver: the target tips over about its own x axis (pivot at its origin, so put the origin at
//             the feet) with a gravity-like ease-in, then lies still. Positive angles tip the top
//             towards +z, away from a swarm that comes along the track.
//   Pulse:    the target's scale swells and returns to rest once (a coin icon's "got coins" beat).

#include "engine/anim/AnimationClip.h"

namespace quiver {

struct FallOverSettings {
  float Duration = 0.6f;   // seconds to hit the ground
  float Angle = 90.0f;     // degrees about the local x axis
  float Sink = 0.0f;       // how far the target sinks by the end (local units, down)
  std::string TargetPath;  // "" for the controller's own node
};

struct PulseSettings {
  float Duration = 0.3f;    // seconds for one swell and return
  float Amplitude = 0.25f;  // extra scale at the peak: 0.25 grows to 125 %
  std::string TargetPath;
};

namespace AnimationClips {

AnimationClip FallOver(const FallOverSettings& settings = {});
AnimationClip Pulse(const PulseSettings& settings = {});

}  // namespace AnimationClips

}  // namespace quiver
