#include "game/ui/ScreenBox.h"

#include <cstring>
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/ui/ScreenAnchor.h"

namespace quiver {

bool BoxOnScreen(const Node& node, const CameraState& camera, Vec2 screen, UiRect& out) {
  return BoxOnScreen(node, ScreenProjection(camera, screen), out);
}

bool BoxOnScreen(const Node& node, const ScreenProjection& view, UiRect& out) {
  const BoxCollider* box = node.GetComponent<BoxCollider>();
  if (!box) return false;
  BoxCornerPoints corners;
  BoxCorners(node, *box, corners);
  return CornersOnScreen(corners, view, out);
}

void BoxCorners(const Node& node, const BoxCollider& box, BoxCornerPoints& corners) {
  const Mat4& toWorld = node.LocalToWorld();
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    corners[corner] = Vec3(toWorld * Vec4(box.Center + box.Size * sign, 1.0f));
  }
}

bool KeptBoxCorners::Refresh(const Node& node, const BoxCollider& box) {
  const uint32_t stamp = node.WorldStamp();
  if (Box == &box && WorldStamp == stamp && std::memcmp(&Center, &box.Center, sizeof(Vec3)) == 0 &&
      std::memcmp(&Size, &box.Size, sizeof(Vec3)) == 0) {
    return false;
  }
  BoxCorners(node, box, Points);
  Box = &box;
  WorldStamp = stamp;
  Center = box.Center;
  Size = box.Size;
  return true;
}

bool CornersOnScreen(const BoxCornerPoints& corners, const ScreenProjection& view, UiRect& out) {
  const Vec2 screen = view.Screen();
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi(std::numeric_limits<float>::lowest());
  Vec2 pixels[8];
  if (!view.ProjectEight(corners, pixels)) return false;
  for (const Vec2& pixel : pixels) {
    lo = glm::min(lo, pixel);
    hi = glm::max(hi, pixel);
  }
  out = {lo, hi};
  return hi.x > 0.0f && hi.y > 0.0f && lo.x < screen.x && lo.y < screen.y;
}

float DepthAhead(const CameraState& camera, Vec3 world) {
  return glm::dot(world - camera.Position, camera.Rotation * Vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace quiver
