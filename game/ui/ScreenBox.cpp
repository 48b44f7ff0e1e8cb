/*
 * Finds the screen rectangle around a node's box by projecting its eight corners and taking their
 * extremes. The free functions do this afresh on each call, while KeptBoxCorners keeps the box
 * pointer, the corners and the last rectangle, each with its own test for being out of date.
 * Refresh must run before OnScreen, which reads the kept corners and does not check the node.
 */
#include "game/ui/ScreenBox.h"

#include <cstring>
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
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
    // The three bits of the index pick the sides: corner 5 is binary 101, so +x, -y, +z.
    const Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    corners[corner] = Vec3(toWorld * Vec4(box.Center + box.Size * sign, 1.0f));
  }
}

const BoxCollider* KeptBoxCorners::BoxOf(const Node& node) {
  const uint64_t stamp = node.GetWorld().StructureStamp();
  // A null result is kept as well, so a node without a box is not searched again until the stamp
  // changes.
  if (_boxNode != &node || _boxStamp != stamp) {
    _box = node.GetComponent<BoxCollider>();
    _boxNode = &node;
    _boxStamp = stamp;
  }
  return _box;
}

bool KeptBoxCorners::Refresh(const Node& node, const BoxCollider& box) {
  const uint32_t stamp = node.WorldStamp();
  if (Box == &box && WorldStamp == stamp && std::memcmp(&Center, &box.Center, sizeof(Vec3)) == 0 &&
      std::memcmp(&Size, &box.Size, sizeof(Vec3)) == 0) {
    return false;
  }
  BoxCorners(node, box, Points);
  // The kept rectangle came from the old corners; without this reset an unchanged view would still
  // return it.
  _seenIn.reset();
  Box = &box;
  WorldStamp = stamp;
  Center = box.Center;
  Size = box.Size;
  return true;
}

namespace {

// The rectangle around the corners on the screen; false (out untouched) when any corner is at or
// behind the camera.
bool CornersRect(const BoxCornerPoints& corners, const ScreenProjection& view, UiRect& out) {
  // The limits start inverted, so the first corner replaces both.
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi(std::numeric_limits<float>::lowest());
  Vec2 pixels[8];
  if (!view.ProjectEight(corners, pixels)) return false;
  for (const Vec2& pixel : pixels) {
    lo = glm::min(lo, pixel);
    hi = glm::max(hi, pixel);
  }
  out = {lo, hi};
  return true;
}

bool MeetsScreen(const UiRect& rect, Vec2 screen) {
  // The comparisons are strict: a rectangle that merely touches the screen's edge counts as off
  // it.
  return rect.Max.x > 0.0f && rect.Max.y > 0.0f && rect.Min.x < screen.x && rect.Min.y < screen.y;
}

}  // namespace

bool CornersOnScreen(const BoxCornerPoints& corners, const ScreenProjection& view, UiRect& out) {
  // When the corners project but miss the screen, out has been overwritten although the answer is
  // false.
  return CornersRect(corners, view, out) && MeetsScreen(out, view.Screen());
}

bool KeptBoxCorners::OnScreen(const ScreenProjection& view, UiRect& out) {
  if (!_seenIn || !_seenIn->SameAs(view)) {
    // A failed projection is remembered too, so the same view is not tried again.
    _seenProjected = CornersRect(Points, view, _seenRect);
    _seenIn = view;
  }
  if (!_seenProjected) return false;
  out = _seenRect;
  return MeetsScreen(out, view.Screen());
}

float DepthAhead(const CameraState& camera, Vec3 world) {
  return glm::dot(world - camera.Position, camera.Rotation * Vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace quiver
