/*
 * Projects world points to pixels and uses that to hold an interface rectangle over a target.
 * ScreenProjection works out the camera's terms once and reuses them for each point. ScreenAnchor
 * resolves its target and camera every frame, projects the target, and hands the pixel to Place,
 * which clamps it and converts it to the canvas's units.
 */
#include "game/ui/ScreenAnchor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/run/Swarm.h"

namespace quiver {

bool ProjectToScreen(const CameraState& camera, Vec2 screenPixels, Vec3 world, Vec2& pixel) {
  return ScreenProjection(camera, screenPixels).Project(world, pixel);
}

// The conjugate undoes a rotation only for a unit quaternion, hence the normalize. The clamp keeps
// the tangent finite and above zero, and the minimum height of 1 avoids a division by zero.
ScreenProjection::ScreenProjection(const CameraState& camera, Vec2 screenPixels)
    : _undoTurn(glm::conjugate(glm::normalize(camera.Rotation))),
      _position(camera.Position),
      _forward(camera.Rotation * Vec3(0.0f, 0.0f, 1.0f)),
      _screen(screenPixels),
      _tanHalf(std::tan(glm::radians(std::clamp(camera.FieldOfView, 1.0f, 179.0f)) * 0.5f)),
      _aspect(screenPixels.x / std::max(screenPixels.y, 1.0f)) {}

bool ScreenProjection::ProjectEight(const Vec3 (&world)[8], Vec2 (&pixels)[8]) const {
  // Project's turn into the camera's frame, spelt out as the maths library turns a vector by a
  // quaternion: uv = q x v, uuv = q x uv, v + (uv w + uuv) 2.
  const float qx = _undoTurn.x;
  const float qy = _undoTurn.y;
  const float qz = _undoTurn.z;
  const float qw = _undoTurn.w;
  float x[8];
  float y[8];
  float z[8];
  for (int i = 0; i < 8; ++i) {
    const float vx = world[i].x - _position.x;
    const float vy = world[i].y - _position.y;
    const float vz = world[i].z - _position.z;
    const float uvx = qy * vz - vy * qz;
    const float uvy = qz * vx - vz * qx;
    const float uvz = qx * vy - vx * qy;
    const float uuvx = qy * uvz - uvy * qz;
    const float uuvy = qz * uvx - uvz * qx;
    const float uuvz = qx * uvy - uvx * qy;
    x[i] = vx + ((uvx * qw) + uuvx) * 2.0f;
    y[i] = vy + ((uvy * qw) + uuvy) * 2.0f;
    z[i] = vz + ((uvz * qw) + uuvz) * 2.0f;
  }
  float px[8];
  float py[8];
  for (int i = 0; i < 8; ++i) {
    // On a screen 1000 wide, with _tanHalf 1 and _aspect 0.5, a point at x 1 and z 4 gives 0.5,
    // then 0.75, then pixel 750. Depth is not tested yet, so values for points behind the camera
    // are meaningless until the next loop refuses them.
    px[i] = (x[i] / (z[i] * _tanHalf * _aspect) * 0.5f + 0.5f) * _screen.x;
    py[i] = (y[i] / (z[i] * _tanHalf) * 0.5f + 0.5f) * _screen.y;
  }
  for (int i = 0; i < 8; ++i) {
    // Corners before the refused one have already been written, so pixels must not be used after
    // false.
    if (z[i] <= 1e-4f || !std::isfinite(px[i]) || !std::isfinite(py[i])) return false;
    pixels[i] = Vec2(px[i], py[i]);
  }
  return true;
}

bool ScreenProjection::SameAs(const ScreenProjection& other) const {
  static_assert(sizeof(ScreenProjection) == 14 * sizeof(float), "compared bytewise: floats only, no padding");
  // Bytes are stricter than float equality: 0.0 and -0.0 count as different, which costs a caller
  // no more than a fresh projection.
  return std::memcmp(this, &other, sizeof(ScreenProjection)) == 0;
}

void ScreenAnchor::SetTarget(const Node& target) { _target = target.Ref(); }

void ScreenAnchor::Start() {
  // A target set before Start wins over the Swarm.
  if (!_target.IsNull()) return;
  if (const Swarm* swarm = GetWorld().FindObjectOfType<Swarm>()) _target = swarm->GetNode().Ref();
}

void ScreenAnchor::LateUpdate() {
  const Node* target = GetWorld().Resolve(_target);
  if (!target || target->IsDestroying()) return;
  const CameraBrain* camera = FindCamera();
  if (!camera) return;
  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  Vec2 pixel;
  if (!ProjectToScreen(camera->State(), screen, target->Position() + WorldOffset, pixel)) return;
  Place(pixel);
}

const CameraBrain* ScreenAnchor::FindCamera() { return _cameraLookup.Find(GetWorld()); }

void ScreenAnchor::Place(Vec2 pixel) {
  Node& node = GetNode();
  RectTransform* rect = node.GetComponent<RectTransform>();
  const UiCanvas* canvas = node.GetComponentInParent<UiCanvas>(true);
  if (!rect || !canvas) return;
  UiSystem& ui = GetWorld().GetSystem<UiSystem>();
  const Vec2 screen = ui.ScreenSize();
  const float scale = canvas->ScaleFor(screen);
  // The scale divides the final position, so zero must stop here.
  if (scale <= 0.0f) return;

  // Keep the whole rectangle inside the safe area less the margins.
  const UiRect safe = ui.SafeRectFor(screen);
  const Vec2 size = rect->SizeDelta * Vec2(node.LocalScale()) * scale;
  // These bounds are for the pivot, not for the edges. With a safe width of 0 to 1000, margins of
  // 10, scale 1, a size of 200 and a pivot of 0.5, the pivot may lie between 110 and 890.
  const Vec2 low = safe.Min + Vec2(Margins.Left, Margins.Bottom) * scale + size * rect->Pivot;
  const Vec2 high = safe.Max - Vec2(Margins.Right, Margins.Top) * scale - size * (Vec2(1.0f) - rect->Pivot);
  Vec2 p = pixel + ScreenOffset * scale;
  // A rectangle too large for the room makes low exceed high, where std::clamp is undefined; it is
  // then centred between the two bounds.
  p.x = low.x <= high.x ? std::clamp(p.x, low.x, high.x) : (low.x + high.x) * 0.5f;
  p.y = low.y <= high.y ? std::clamp(p.y, low.y, high.y) : (low.y + high.y) * 0.5f;

  // The anchors sit at the parent's bottom-left corner; the anchored position is in reference units.
  const Node* parent = node.Parent();
  const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
  // Directly below the canvas, positions count from the screen's corner; a deeper parent's own
  // corner is subtracted instead.
  const Vec2 origin = parentRect && parent != &canvas->GetNode() ? parentRect->ScreenRect().Min : Vec2(0.0f);
  rect->AnchorMin = Vec2(0.0f);
  rect->AnchorMax = Vec2(0.0f);
  rect->SetAnchoredPosition((p - origin) / scale);
}

}  // namespace quiver
