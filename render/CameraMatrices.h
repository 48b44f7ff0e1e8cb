#pragma once
// From a CameraState to the matrices the GPU needs, and back from the world to the screen.
// The world is left-handed (x right, y up, z forward) and so is the camera: it looks along its own
// +z with +x to the right of the picture, so a camera with no rotation sees +x on the right.

#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"

namespace quiver {

[[nodiscard]] Mat4 ViewMatrix(const CameraState& camera);
// aspect = width / height of the picture.
[[nodiscard]] Mat4 ProjectionMatrix(const CameraState& camera, float aspect);

// Where a world point lands on a picture of the given size: pixels from the bottom left (y up, as
// Input reports touches) in x and y, and the distance along the view direction in z. Returns false
// when the point is behind the camera.
bool WorldToScreen(const CameraState& camera, Vec2 pictureSize, Vec3 world, Vec3& screen);

}  // namespace quiver
