#include "game/ui/ScreenAnchor.h"

#include <algorithm>
#include <cmath>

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

ScreenProjection::ScreenProjection(const CameraState& camera, Vec2 screenPixels)
    : _undoTurn(glm::conjugate(glm::normalize(camera.Rotation))),
      _position(camera.Position),
      _forward(camera.Rotation * Vec3(0.0f, 0.0f, 1.0f)),
      _screen(screenPixels),
      _tanHalf(std::tan(glm::radians(std::clamp(camera.FieldOfView, 1.0f, 179.0f)) * 0.5f)),
      _aspect(screenPixels.x / std::max(screenPixels.y, 1.0f)) {}

void ScreenAnchor::SetTarget(const Node& target) { _target = target.Ref(); }

void ScreenAnchor::Start() {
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
  if (scale <= 0.0f) return;

  // Keep the whole rectangle inside the safe area less the margins.
  const UiRect safe = ui.SafeRectFor(screen);
  const Vec2 size = rect->SizeDelta * Vec2(node.LocalScale()) * scale;
  const Vec2 low = safe.Min + Vec2(Margins.Left, Margins.Bottom) * scale + size * rect->Pivot;
  const Vec2 high = safe.Max - Vec2(Margins.Right, Margins.Top) * scale - size * (Vec2(1.0f) - rect->Pivot);
  Vec2 p = pixel + ScreenOffset * scale;
  p.x = low.x <= high.x ? std::clamp(p.x, low.x, high.x) : (low.x + high.x) * 0.5f;
  p.y = low.y <= high.y ? std::clamp(p.y, low.y, high.y) : (low.y + high.y) * 0.5f;

  // The anchors sit at the parent's bottom-left corner; the anchored position is in reference units.
  const Node* parent = node.Parent();
  const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
  const Vec2 origin = parentRect && parent != &canvas->GetNode() ? parentRect->ScreenRect().Min : Vec2(0.0f);
  rect->AnchorMin = Vec2(0.0f);
  rect->AnchorMax = Vec2(0.0f);
  rect->SetAnchoredPosition((p - origin) / scale);
}

}  // namespace quiver
