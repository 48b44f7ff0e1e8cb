#pragma once
// HeadlessHost: runs a World's frame loop at a fixed step with no window. Real time advances by the
// same step, so every run of the same input is the same run. Used by tests, quiver-sim and tools.

#include <functional>

#include "engine/scene/World.h"

namespace quiver {

class HeadlessHost {
 public:
  explicit HeadlessHost(World& world, float step = 1.0f / 60.0f) : _world(world), _step(step) {}

  void RunFrame() { _world.Frame(_step); }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame();
  }
  // Runs frames until done() holds after a frame, at most maxFrames. Returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      RunFrame();
      if (done()) return true;
    }
    return false;
  }
  // Runs whole frames until at least `seconds` of real time have passed.
  void RunSeconds(float seconds) {
    const double until = _world.GetTime().RealTime + static_cast<double>(seconds) - 1e-9;
    while (_world.GetTime().RealTime < until) RunFrame();
  }

  [[nodiscard]] float Step() const { return _step; }
  [[nodiscard]] World& GetWorld() const { return _world; }

 private:
  World& _world;
  float _step;
};

}  // namespace quiver
