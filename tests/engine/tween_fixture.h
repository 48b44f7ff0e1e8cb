#pragma once
// A World stepped at 1/64 s (exact in binary, so times such as 0.25 s are reached exactly) with a
// node to tween and plain values for getter / setter tweens.

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {

struct TweenFixture {
  static constexpr float STEP = 1.0f / 64.0f;

  World world;
  HeadlessHost host{world, STEP};
  TweenSystem& tweens = world.GetSystem<TweenSystem>();
  Node& node = world.CreateNode("Mover");
  float value = 0.0f;
  Vec3 vector{0.0f};

  void RunFor(double seconds) { host.RunFrames(static_cast<int>(std::lround(seconds / STEP))); }
  // Runs until the given time since the fixture's first frame.
  void RunUntil(double seconds) {
    const double now = world.GetTime().RealTime;
    if (seconds > now) RunFor(seconds - now);
  }
  [[nodiscard]] double Now() const { return world.GetTime().RealTime; }

  TweenHandle TweenValue(float end, float duration) {
    return Tween::To(
        node, [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

}  // namespace quiver
