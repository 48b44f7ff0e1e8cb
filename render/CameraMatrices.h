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
// The same with the camera's matrices worked out once for many points (projection for this
// picture's aspect): the very same result.
bool WorldToScreen(const Mat4& view, const Mat4& projection, Vec2 pictureSize, Vec3 world, Vec3& screen);

// Pixels of a buffer, GL's way: from the bottom left.
struct PixelBox {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// The pixels of a width x height buffer whose view ray (through the far plane, as the sky draws
// it) points above the horizon: the only ones where the sky differs from its horizon colour.
// False when none does (the camera looks down enough to see only ground and haze). The box may
// be larger than that part (whole pixels, a pixel to spare at each edge), never smaller.
bool SkyBox(const Mat4& inverseViewProjection, Vec3 cameraPosition, int width, int height, PixelBox& box);

}  // namespace quiver
