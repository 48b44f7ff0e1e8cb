/*
 * Turns a camera state into view and projection matrices, places world points on the picture with
 * them, and bounds the part of a buffer that can see above the horizon. The camera overload of
 * WorldToScreen only builds both matrices and hands over to the matrix overload, so the two agree.
 * SkyBox needs the inverse of the combined matrix instead. No state is kept between calls.
 */
#include "render/CameraMatrices.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace quiver {

Mat4 ViewMatrix(const CameraState& camera) {
  // The inverse of the camera's placement: move the camera to the origin, then undo its rotation.
  // The conjugate is the inverse only for a unit quaternion, hence the normalize.
  return glm::mat4_cast(glm::conjugate(glm::normalize(camera.Rotation))) * glm::translate(Mat4(1.0f), -camera.Position);
}

Mat4 ProjectionMatrix(const CameraState& camera, float aspect) {
  const float nearClip = std::max(camera.NearClip, 1e-3f);
  // Keeps far beyond near, as the projection divides by their difference: near 1 and far 1 become
  // 1 and 1.001.
  const float farClip = std::max(camera.FarClip, nearClip * 1.001f);
  const float fov = glm::radians(std::clamp(camera.FieldOfView, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

bool WorldToScreen(const CameraState& camera, Vec2 pictureSize, Vec3 world, Vec3& screen) {
  return WorldToScreen(ViewMatrix(camera), ProjectionMatrix(camera, pictureSize.x / std::max(pictureSize.y, 1.0f)),
                       pictureSize, world, screen);
}

bool WorldToScreen(const Mat4& viewMatrix, const Mat4& projection, Vec2 pictureSize, Vec3 world, Vec3& screen) {
  const Vec4 view = viewMatrix * Vec4(world, 1.0f);
  // Must come before the divide: clip.w equals view.z in this projection, so a point level with
  // the camera would divide by zero. On false, screen is left untouched.
  if (view.z <= 0.0f) return false;
  const Vec4 clip = projection * view;
  const Vec2 ndc = Vec2(clip) / clip.w;
  screen = Vec3((ndc.x * 0.5f + 0.5f) * pictureSize.x, (ndc.y * 0.5f + 0.5f) * pictureSize.y, view.z);
  return true;
}

bool SkyBox(const Mat4& inverse, Vec3 cameraPosition, int width, int height, PixelBox& box) {
  box = {0, 0, width, height};
  if (width <= 0 || height <= 0) return false;
  // The ray through (x, y) on the far plane rises where corner.y - camera.y * corner.w has the
  // sign of corner.w (corner = inverse * (x, y, 1, 1)): a linear function of x and y.
  const Vec4 row1(inverse[0][1], inverse[1][1], inverse[2][1], inverse[3][1]);
  const Vec4 row3(inverse[0][3], inverse[1][3], inverse[2][3], inverse[3][3]);
  const Vec4 g = row1 - cameraPosition.y * row3;
  const float sign = (row3.z + row3.w) < 0.0f ? -1.0f : 1.0f;  // corner.w at the screen's centre
  const auto rise = [&](Vec2 p) { return sign * (g.x * p.x + g.y * p.y + g.z + g.w); };
  // The screen's square clipped to the rising half (one edge of a convex polygon at a time).
  const Vec2 square[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  Vec2 low(2.0f), high(-2.0f);
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = square[i], q = square[(i + 1) % 4];
    const float hp = rise(p), hq = rise(q);
    // box already holds the whole buffer from the top of the function.
    if (!std::isfinite(hp) || !std::isfinite(hq)) return true;  // no telling: the whole screen
    const auto take = [&](Vec2 v) {
      low = glm::min(low, v);
      high = glm::max(high, v);
      any = true;
    };
    if (hp >= 0.0f) take(p);
    // The edge crosses the horizon where rise is zero: hp = 1 and hq = -3 give 1 / 4 of the way
    // from p to q. Differing signs keep the divisor from being zero.
    if ((hp >= 0.0f) != (hq >= 0.0f)) take(glm::mix(p, q, std::clamp(hp / (hp - hq), 0.0f, 1.0f)));
  }
  if (!any) return false;
  const auto pixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
  const int x0 = std::max(0, static_cast<int>(std::floor(pixel(low.x, width))) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(pixel(low.y, height))) - 1);
  const int x1 = std::min(width, static_cast<int>(std::ceil(pixel(high.x, width))) + 1);
  const int y1 = std::min(height, static_cast<int>(std::ceil(pixel(high.y, height))) + 1);
  if (x1 <= x0 || y1 <= y0) return false;
  box = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace quiver
