#include "game/look/GateLabelOcclusion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/ScreenBox.h"

namespace quiver {

bool GateLabelOcclusion::IsHidden(const Door& door) { return door.Label && door.Label->Color.a < 0.5f; }

void GateLabelOcclusion::Gather() {
  Node* level = GetWorld().FindWithTag("Gameplay");
  if (level && GetWorld().Resolve(_level) == level) return;
  _level = level ? level->Ref() : NodeRef();
  // Inactive ones too (the level end not chosen yet, a branch not taken): each frame looks only at
  // those active then.
  const Scene* scene = level ? level->GetScene() : nullptr;
  _doors = scene ? scene->Root().GetComponentsInChildren<Door>(true) : std::vector<Door*>();
  _enemies = scene ? scene->Root().GetComponentsInChildren<Enemy>(true) : std::vector<Enemy*>();
  _platforms =
      scene ? scene->Root().GetComponentsInChildren<MultiplierPlatform>(true) : std::vector<MultiplierPlatform*>();
}

void GateLabelOcclusion::LateUpdate() {
  Gather();
  const CameraBrain* brain = GetWorld().FindObjectOfType<CameraBrain>();
  if (!brain) return;
  const CameraState& camera = brain->State();
  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  const ScreenProjection view(camera, screen);
  const std::vector<Door*>& doors = _doors;

  std::vector<Cover>& covers = _covers;
  covers.clear();
  for (const Door* door : doors) {
    if (!door->GetNode().ActiveInHierarchy()) continue;
    UiRect rect;
    const float depth = view.Depth(door->GetNode().Position());
    if (depth >= MIN_COVER_DEPTH && BoxOnScreen(door->GetNode(), view, rect)) covers.push_back({rect, depth});
  }
  std::vector<Cover>& enemyCovers = _enemyCovers;
  enemyCovers.clear();
  for (const Enemy* enemy : _enemies) {
    if (!enemy->GetNode().ActiveInHierarchy()) continue;
    if (enemy->Health() && enemy->Health()->gotAlreadyHit) continue;  // struck: it falls out of the way
    UiRect rect;
    const float depth = view.Depth(enemy->GetNode().Position());
    if (depth >= ENEMY_COVER_DEPTH && BoxOnScreen(enemy->GetNode(), view, rect))
      enemyCovers.push_back({rect, depth});
  }

  // Whether a number at this world point is inside a nearer cover, as the camera sees it.
  const auto covered = [&](const TextLabel& label, const std::vector<Cover>& by) {
    const Vec3 at = label.GetNode().Position();
    const float depth = view.Depth(at);
    Vec2 pixel;
    Vec2 top;
    if (!view.Project(at, pixel) || !view.Project(at + Vec3(0.0f, label.FontSize * 0.5f, 0.0f), top)) {
      return false;
    }
    // The number's own half height on screen: a number reaching into the cover counts as covered.
    const float reach = std::abs(top.y - pixel.y);
    for (const Cover& c : by) {
      if (c.Depth + BEHIND_BY < depth && pixel.x > c.Rect.Min.x - reach && pixel.x < c.Rect.Max.x + reach &&
          pixel.y > c.Rect.Min.y - reach && pixel.y < c.Rect.Max.y + reach) {
        return true;
      }
    }
    return false;
  };

  const float step = FADE_SECONDS > 0.0f ? GetWorld().GetTime().DeltaTime / FADE_SECONDS : 1.0f;
  const auto fade = [step](TextLabel& label, bool hide) {
    label.Color.a = std::clamp(label.Color.a + (hide ? -step : step), 0.0f, 1.0f);
  };
  for (Door* door : doors) {
    if (door->GetNode().ActiveInHierarchy() && door->Label) fade(*door->Label, covered(*door->Label, covers));
  }
  for (MultiplierPlatform* platform : _platforms) {
    if (!platform->GetNode().ActiveInHierarchy()) continue;
    Node* node = platform->GetNode().Find("Label");
    if (TextLabel* label = node ? node->GetComponent<TextLabel>() : nullptr) fade(*label, covered(*label, enemyCovers));
  }
}

}  // namespace quiver
