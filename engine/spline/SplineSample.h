#pragma once
// One evaluated point of a track: where it is, which way the track runs there, and the rotation
// that looks along the track with y up (x across the track, z along it).

#include "engine/core/Math.h"

namespace quiver {

struct SplineSample {
  Vec3 Position{0.0f};
  Vec3 Direction{0.0f, 0.0f, 1.0f};  // unit tangent toward percent 1
  Quat Rotation = QuatIdentity();
  double Percent = 0.0;
};

}  // namespace quiver
