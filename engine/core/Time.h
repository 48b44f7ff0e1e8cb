#pragma once
// The clocks of one World. Game time runs at TimeScale; real time does not.
// The host advances them once per frame before anything else runs (see World::Frame).

#include <cstdint>

namespace quiver {

struct Time {
  double GameTime = 0.0;   // seconds of game time since start (scaled)
  double RealTime = 0.0;   // seconds of real time since start (unscaled)
  float DeltaTime = 0.0f;  // this frame's game seconds (scaled)
  float UnscaledDeltaTime = 0.0f;
  float TimeScale = 1.0f;
  int64_t FrameCount = 0;                // frames begun so far; the first frame is 1
  float MaximumDeltaTime = 1.0f / 3.0f;  // a long stall (a paused window) counts as this much
  int TargetFrameRate = 60;              // what the window host paces to
};

}  // namespace quiver
