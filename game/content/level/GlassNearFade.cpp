#include "game/content/level/GlassNearFade.h"

#include <algorithm>
#include <cstring>

#include "engine/camera/CameraBrain.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/run/Door.h"

namespace quiver {

float GlassNearFade::ShareAt(float depth) const {
  if (!(FullAt > FaintAt)) return depth >= FullAt ? 1.0f : FaintShare;
  const float t = std::clamp((depth - FaintAt) / (FullAt - FaintAt), 0.0f, 1.0f);
  return FaintShare + (1.0f - FaintShare) * t;
}

void GlassNearFade::Start() {
  _panes.clear();
  for (const Door* door : GetNode().GetComponentsInChildren<Door>(true)) {
    if (door->Glass) _panes.push_back({door->Glass->GetNode().Ref(), door->Glass->Surface.Opacity, -1.0f, nullptr});
    for (const char* name : {"PostLeft", "PostRight"}) {
      if (const Node* post = door->GetNode().Find(name); post && post->GetComponent<MeshRenderer>()) {
        _panes.push_back({post->Ref(), post->GetComponent<MeshRenderer>()->Surface.Opacity, -1.0f, nullptr});
      }
    }
  }
}

void GlassNearFade::LateUpdate() {
  const CameraBrain* brain = FindCamera();
  if (!brain) return;
  const CameraState camera = brain->State();
  const Vec3 forward = glm::normalize(camera.Rotation) * Vec3(0.0f, 0.0f, 1.0f);
  // A pane's share follows from its place, the camera's and these settings alone: with all of them
  // as they were, bit for bit, it is the one worked out before.
  const Sight sight{camera.Position, camera.Rotation, FullAt, FaintAt, FaintShare};
  static_assert(sizeof(Sight) == 10 * sizeof(float), "a Sight is compared bytewise: floats only, no padding");
  const bool sameSight = _sighted && std::memcmp(&sight, &_sight, sizeof(Sight)) == 0;
  _sight = sight;
  _sighted = true;
  World& world = GetWorld();
  for (Pane& pane : _panes) {
    Node* node = world.Resolve(pane.Glass);
    MeshRenderer* glass = nullptr;
    if (node) {
      if (!pane.Renderer) pane.Renderer = node->GetComponent<MeshRenderer>();
      glass = pane.Renderer;
    }
    if (!glass) {
      pane.Known = false;  // not kept up to date while it is passed by
      continue;
    }
    // The gate rewrote its look since our last write: that is its own opacity now.
    if (glass->Surface.Opacity != pane.Written) pane.Own = glass->Surface.Opacity;
    const uint32_t stamp = node->WorldStamp();
    if (!(sameSight && pane.Known && stamp == pane.Stamp)) {
      pane.Share = ShareAt(glm::dot(node->Position() - camera.Position, forward));
      pane.Stamp = stamp;
      pane.Known = true;
    }
    glass->Surface.Opacity = pane.Own * pane.Share;
    pane.Written = glass->Surface.Opacity;
  }
}

const CameraBrain* GlassNearFade::FindCamera() { return _cameraLookup.Find(GetWorld()); }

}  // namespace quiver
