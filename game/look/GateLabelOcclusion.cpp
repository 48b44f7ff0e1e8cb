#include "game/look/GateLabelOcclusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/SortKeepingOrder.h"
#include "engine/physics/BoxCollider.h"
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
  _doorCorners.assign(_doors.size(), KeptBoxCorners{});
  _enemyCorners.assign(_enemies.size(), KeptBoxCorners{});
  _platformLabels.assign(_platforms.size(), nullptr);
  // There are never more covers than gates or enemies: the lists that take turns ask no memory in a ride.
  for (std::vector<Cover>* list : {&_covers, &_answeredCovers}) list->reserve(_doors.size());
  for (std::vector<Cover>* list : {&_enemyCovers, &_answeredEnemyCovers}) list->reserve(_enemies.size());
  _doorAnswers.assign(_doors.size(), KeptAnswer{});
  _platformAnswers.assign(_platforms.size(), KeptAnswer{});
}

bool GateLabelOcclusion::SameCovers(const std::vector<Cover>& a, const std::vector<Cover>& b) {
  static_assert(sizeof(Cover) == 5 * sizeof(float), "compared bytewise: floats only, no padding");
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Cover)) == 0);
}

template <class Covered>
bool GateLabelOcclusion::CoveredKept(KeptAnswer& kept, bool coversHeld, Vec3 at, float fontSize,
                                     const Covered& covered) {
  if (!(coversHeld && kept.Known && std::memcmp(&kept.At, &at, sizeof(at)) == 0 &&
        std::memcmp(&kept.FontSize, &fontSize, sizeof(fontSize)) == 0)) {
    kept.Known = true;
    kept.Covered = covered();
    kept.At = at;
    kept.FontSize = fontSize;
  }
  return kept.Covered;
}

bool GateLabelOcclusion::CoverOnScreen(const Node& node, KeptBoxCorners& kept, const ScreenProjection& view,
                                       UiRect& rect) {
  const BoxCollider* box = kept.BoxOf(node);
  if (!box) return false;
  kept.Refresh(node, *box);
  return kept.OnScreen(view, rect);
}

void GateLabelOcclusion::LateUpdate() {
  Gather();
  const CameraBrain* brain = GetWorld().FindObjectOfType<CameraBrain>();
  if (!brain) return;
  const CameraState& camera = brain->State();
  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  const ScreenProjection view(camera, screen);
  const std::vector<Door*>& doors = _doors;

  // A cover hides only numbers more than BEHIND_BY beyond it: one no number of its kind lies that
  // far behind is never asked, and its box is not worked out.
  float farthestDoorLabel = -std::numeric_limits<float>::infinity();
  for (const Door* door : doors) {
    if (!door->Label || !door->GetNode().ActiveInHierarchy()) continue;
    farthestDoorLabel = std::max(farthestDoorLabel, view.Depth(door->Label->GetNode().Position()));
  }
  float farthestPlatformLabel = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < _platforms.size(); ++i) {
    _platformLabels[i] = nullptr;
    if (!_platforms[i]->GetNode().ActiveInHierarchy()) continue;
    Node* node = _platforms[i]->GetNode().Find("Label");
    TextLabel* label = node ? node->GetComponent<TextLabel>() : nullptr;
    _platformLabels[i] = label;
    if (label) farthestPlatformLabel = std::max(farthestPlatformLabel, view.Depth(label->GetNode().Position()));
  }

  std::vector<Cover>& covers = _covers;
  covers.clear();
  for (size_t i = 0; i < doors.size(); ++i) {
    const Node& node = doors[i]->GetNode();
    if (!node.ActiveInHierarchy()) continue;
    UiRect rect;
    const float depth = view.Depth(node.Position());
    if (depth >= MIN_COVER_DEPTH && depth + BEHIND_BY < farthestDoorLabel &&
        CoverOnScreen(node, _doorCorners[i], view, rect)) {
      covers.push_back({rect, depth});
    }
  }
  std::vector<Cover>& enemyCovers = _enemyCovers;
  enemyCovers.clear();
  for (size_t i = 0; i < _enemies.size(); ++i) {
    const Enemy* enemy = _enemies[i];
    const Node& node = enemy->GetNode();
    if (!node.ActiveInHierarchy()) continue;
    if (enemy->Health() && enemy->Health()->gotAlreadyHit) continue;  // struck: it falls out of the way
    UiRect rect;
    const float depth = view.Depth(node.Position());
    if (depth >= ENEMY_COVER_DEPTH && depth + BEHIND_BY < farthestPlatformLabel &&
        CoverOnScreen(node, _enemyCorners[i], view, rect)) {
      enemyCovers.push_back({rect, depth});
    }
  }

  // Nearest first, so that the covers nearer than a number by more than BEHIND_BY come first. The
  // level lists its gates along the track, so this is mostly in order already.
  const auto nearestFirst = [](const Cover& a, const Cover& b) { return a.Depth < b.Depth; };
  SortKeepingOrder(covers, nearestFirst);
  SortKeepingOrder(enemyCovers, nearestFirst);

  // Whether a number at this world point is inside a nearer cover, as the camera sees it.
  const auto covered = [&](const TextLabel& label, const std::vector<Cover>& by) {
    const Vec3 at = label.GetNode().Position();
    const float depth = view.Depth(at);
    size_t nearer = 0;
    while (nearer < by.size() && by[nearer].Depth + BEHIND_BY < depth) ++nearer;
    if (nearer == 0) return false;  // nothing stands far enough in front of it
    Vec2 pixel;
    Vec2 top;
    if (!view.Project(at, pixel) || !view.Project(at + Vec3(0.0f, label.FontSize * 0.5f, 0.0f), top)) {
      return false;
    }
    // The number's own half height on screen: a number reaching into the cover counts as covered.
    const float reach = std::abs(top.y - pixel.y);
    for (size_t k = 0; k < nearer; ++k) {
      const Cover& c = by[k];
      if (pixel.x > c.Rect.Min.x - reach && pixel.x < c.Rect.Max.x + reach && pixel.y > c.Rect.Min.y - reach &&
          pixel.y < c.Rect.Max.y + reach) {
        return true;
      }
    }
    return false;
  };

  // The kept answers hold while the view and the covers are this frame's bit for bit.
  const bool viewHeld = _answeredIn.has_value() && _answeredIn->SameAs(view);
  const bool doorCoversHeld = viewHeld && SameCovers(covers, _answeredCovers);
  const bool enemyCoversHeld = viewHeld && SameCovers(enemyCovers, _answeredEnemyCovers);
  _answeredIn = view;

  const float step = FADE_SECONDS > 0.0f ? GetWorld().GetTime().DeltaTime / FADE_SECONDS : 1.0f;
  const auto fade = [step](TextLabel& label, bool hide) {
    label.Color.a = std::clamp(label.Color.a + (hide ? -step : step), 0.0f, 1.0f);
  };
  for (size_t i = 0; i < doors.size(); ++i) {
    Door* door = doors[i];
    if (!door->GetNode().ActiveInHierarchy() || !door->Label) {
      _doorAnswers[i].Known = false;  // not kept up to date while it is not asked
      continue;
    }
    const TextLabel& label = *door->Label;
    fade(*door->Label, CoveredKept(_doorAnswers[i], doorCoversHeld, label.GetNode().Position(), label.FontSize,
                                   [&] { return covered(label, covers); }));
  }
  for (size_t i = 0; i < _platformLabels.size(); ++i) {
    TextLabel* label = _platformLabels[i];
    if (!label) {
      _platformAnswers[i].Known = false;
      continue;
    }
    fade(*label, CoveredKept(_platformAnswers[i], enemyCoversHeld, label->GetNode().Position(), label->FontSize,
                             [&] { return covered(*label, enemyCovers); }));
  }
  // This frame's covers are the next one's to compare with; the older lists are filled anew then.
  _covers.swap(_answeredCovers);
  _enemyCovers.swap(_answeredEnemyCovers);
}

}  // namespace quiver
