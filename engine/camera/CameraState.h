#pragma once
// What the real camera shows this frame: the camera brain's result, read by the renderer.

#include "engine/core/Math.h"

namespace quiver {

struct CameraState {
  Vec3 Position{0.0f, 5.0f, -10.0f};
  Quat Rotation = QuatIdentity();  // looks along Rotation * +z, up Rotation * +y
  float FieldOfView = 60.0f;       // vertical, degrees
  float NearClip = 0.3f;
  float FarClip = 1000.0f;
};

}  // namespace quiver
