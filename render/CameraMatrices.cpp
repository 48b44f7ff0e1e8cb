#include "render/CameraMatrices.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace quiver {

Mat4 ViewMatrix(const CameraState& camera) {
  return glm::mat4_cast(glm::conjugate(glm::normalize(camera.Rotation))) * glm::translate(Mat4(1.0f), -camera.Position);
}

Mat4 ProjectionMatrix(const CameraState& camera, float aspect) {
  const float nearClip = std::max(camera.NearClip, 1e-3f);
  const float farClip = std::max(camera.FarClip, nearClip * 1.001f);
  const float fov = glm::radians(std::clamp(camera.FieldOfView, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

bool WorldToScreen(const CameraState& camera, Vec2 pictureSize, Vec3 world, Vec3& screen) {
  const Vec4 view = ViewMatrix(camera) * Vec4(world, 1.0f);
  if (view.z <= 0.0f) return false;
  const Vec4 clip = ProjectionMatrix(camera, pictureSize.x / std::max(pictureSize.y, 1.0f)) * view;
  const Vec2 ndc = Vec2(clip) / clip.w;
  screen = Vec3((ndc.x * 0.5f + 0.5f) * pictureSize.x, (ndc.y * 0.5f + 0.5f) * pictureSize.y, view.z);
  return true;
}

}  // namespace quiver
