#pragma once
// One live particle, in world space. The renderer draws Position, Color (alpha included) and Size.

#include <cstdint>

#include "engine/core/Math.h"

namespace quiver {

struct Particle {
  Vec3 Position{0.0f};  // world
  Vec3 Velocity{0.0f};  // world units per second
  Vec4 Color{1.0f};     // current colour, alpha faded over its life
  float Size = 0.1f;    // current diameter, world units
  float Age = 0.0f;     // seconds lived
  float Lifetime = 1.0f;
  Vec4 StartColor{1.0f};
  float StartSize = 0.1f;
  int64_t BornFrame = 0;  // not aged in the frame it is born, so it is drawn once where it starts
};

}  // namespace quiver
