/*
 * Each late frame collects world points from the enemies not yet struck and the platform labels,
 * works out the field of view that holds them, and moves the bonus camera part of the way there.
 * Position and rotation come from the camera brain's current state, while the angle that changes
 * is the bonus camera's own. The angle read at start is the floor, so with no points ahead the
 * view eases back to it.
 */
#include "game/look/BonusCameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"

namespace quiver {

float BonusCameraFraming::FieldOfViewFraming(const CameraState& camera, float aspect,
                                             const std::vector<FramePoint>& points, float minimum) {
  const Quat toCamera = glm::inverse(camera.Rotation);
  float tangent = std::tan(glm::radians(minimum) * 0.5f);
  for (const FramePoint& p : points) {
    const Vec3 local = toCamera * (p.At - camera.Position);
    if (local.z < p.Nearest || local.z > LOOK_AHEAD) continue;
    // The tangent of the half angle this point needs; dividing x by the aspect turns a sideways
    // offset into its vertical equivalent. At aspect 0.5, a point 3 m aside and 10 m ahead gives 6
    // / 10 / 0.86 = 0.70, a field of view of about 70 degrees.
    const float needed = std::max(std::abs(local.y), std::abs(local.x) / std::max(aspect, 0.1f)) / local.z / MARGIN;
    tangent = std::max(tangent, needed);
  }
  // The cap is applied last, so a point far off to the side can still stay outside the picture.
  return std::min(glm::degrees(2.0f * std::atan(tangent)), MAX_FIELD_OF_VIEW);
}

std::vector<BonusCameraFraming::FramePoint> BonusCameraFraming::PointsToFrame() const {
  std::vector<FramePoint> points;
  GatherPointsToFrame(points);
  return points;
}

void BonusCameraFraming::GatherPointsToFrame(std::vector<FramePoint>& points) const {
  points.clear();
  if (!_bonus) return;
  _bonus->GetNode().ForEachComponentInChildren<Enemy>(false, [&points](const Enemy& enemy) {
    const EnemyHealth* health = enemy.Health();
    if (health && health->gotAlreadyHit) return;  // struck: it falls, nothing to frame
    const Node& node = enemy.GetNode();
    const BoxCollider* box = node.GetComponent<BoxCollider>();
    const Vec3 half = box ? box->Size * 0.5f : Vec3(0.5f, 1.0f, 0.5f);
    const Vec3 centre = box ? box->Center : Vec3(0.0f, 1.0f, 0.0f);
    // Only the two top corners, at the box's middle depth; the node's transform carries them into
    // the world.
    for (float side : {-1.0f, 1.0f})
      points.push_back({node.TransformPoint(centre + Vec3(side * half.x, half.y, 0.0f))});
    // Its hit-point number stands over its head.
    if (const Node* number = node.Find("HitPoints"); number && number->ActiveInHierarchy()) {
      points.push_back({number->Position()});
    }
  });
  for (const MultiplierPlatform* platform : _bonus->Platforms) {
    if (const Node* label = platform ? platform->GetNode().Find("Label") : nullptr) {
      points.push_back({label->Position(), LABEL_NEAREST});
    }
  }
}

void BonusCameraFraming::Start() {
  _bonus = GetNode().GetComponent<LevelEndBonusWithMultipliers>();
  if (_bonus && _bonus->BonusCamera) _ownFieldOfView = _bonus->BonusCamera->FieldOfView;
}

void BonusCameraFraming::LateUpdate() {
  VirtualCamera* camera = _bonus ? _bonus->BonusCamera : nullptr;
  if (!camera || !_bonus->Follower()) return;  // the run has not begun
  const CameraBrain* brain = GetWorld().FindObjectOfType<CameraBrain>();
  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  if (!brain || screen.y <= 0.0f) return;
  CameraState view = brain->State();
  view.FieldOfView = camera->FieldOfView;
  GatherPointsToFrame(_points);
  const float target = FieldOfViewFraming(view, screen.x / screen.y, _points, _ownFieldOfView);
  // The share of the remaining gap closed this frame: about 0.08 at 60 frames a second. Frames
  // longer than 0.2 s are held at 1, so the angle lands on the target instead of overshooting.
  const float ease = std::min(1.0f, GetWorld().GetTime().DeltaTime * EASE_PER_SECOND);
  camera->FieldOfView += (target - camera->FieldOfView) * ease;
}

}  // namespace quiver
