/*
 * Keeps the cross-promo tile on the candidate spot that door and enemy boxes cover least on
 * screen. Each LateUpdate compares camera, screen and tile size with the previous pass, refreshes
 * the boxes' corners, and picks again only if something changed; the tile is then pinned to the
 * chosen spot. The door and enemy lists are rebuilt when the World's structure stamp changes, and
 * the corner arrays run parallel to them by index. Obstacles works out the screen boxes directly,
 * without the kept corners.
 */
#include "game/ui/CrossPromoPlacer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/camera/CameraBrain.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/ui/ScreenBox.h"
#include "sdk/ads/AdOverlay.h"

namespace quiver {

namespace {

float OverlapArea(const UiRect& a, const UiRect& b) {
  const float w = std::min(a.Max.x, b.Max.x) - std::max(a.Min.x, b.Min.x);
  const float h = std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y);
  // Both sides are tested because two negative extents would multiply to a positive area. Spans 0
  // to 100 and 80 to 200 overlap by 20; boxes that only touch give 0.
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

}  // namespace

const std::vector<CrossPromoSpot>& CrossPromoPlacer::Spots() {
  static const std::vector<CrossPromoSpot> spots = [] {
    std::vector<CrossPromoSpot> s;
    for (float side : {0.0f, 1.0f}) {
      // Order is preference, as PickFreeSpot takes the first free spot: all six heights on the
      // left edge, starting at 0.62 and stepping alternately below and above, then the same on the
      // right. The 150 offset points inward from either edge.
      for (float y : {0.62f, 0.52f, 0.72f, 0.42f, 0.80f, 0.32f}) {
        s.push_back({Vec2(side, y), Vec2(side == 0.0f ? 150.0f : -150.0f, 0.0f)});
      }
    }
    return s;
  }();
  return spots;
}

// Covered areas are summed per obstacle, so a patch under two boxes counts twice. Sums of 300, 120
// and 120 give index 1, since a tie keeps the earlier spot; 300, 0 and 0 return 1 at once. An
// empty candidate list gives 0.
size_t CrossPromoPlacer::PickFreeSpot(const std::vector<UiRect>& candidates, const std::vector<UiRect>& obstacles) {
  size_t best = 0;
  float bestArea = std::numeric_limits<float>::max();
  for (size_t i = 0; i < candidates.size(); ++i) {
    float area = 0.0f;
    for (const UiRect& o : obstacles) area += OverlapArea(candidates[i], o);
    if (area <= 0.0f) return i;
    if (area < bestArea) {
      bestArea = area;
      best = i;
    }
  }
  return best;
}

void CrossPromoPlacer::List() const {
  const uint64_t stamp = GetWorld().StructureStamp();
  // The lists hold raw pointers, so they are reused only while the stamp is unchanged.
  if (_listed && _listedStamp == stamp) return;
  _doors.clear();
  _enemies.clear();
  for (const Door* door : GetWorld().FindObjectsOfType<Door>()) _doors.push_back(door);
  for (const Enemy* enemy : GetWorld().FindObjectsOfType<Enemy>()) _enemies.push_back(enemy);
  _listed = true;
  _listedStamp = stamp;
}

void CrossPromoPlacer::KeepCorners(const Node& node, KeptBoxCorners& kept, bool& moved) {
  const BoxCollider* box = kept.BoxOf(node);
  if (!box) {
    // Losing a box counts as a move once; after that the kept pointer is null and the node no
    // longer forces a new pick.
    if (kept.Box) moved = true;
    kept.Box = nullptr;
    return;
  }
  if (kept.Refresh(node, *box)) moved = true;
}

std::vector<UiRect> CrossPromoPlacer::Obstacles() const {
  std::vector<UiRect> rects;
  const CameraBrain* brain = GetWorld().FindObjectOfType<CameraBrain>();
  if (!brain) return rects;
  const ScreenProjection view(brain->State(), GetWorld().GetSystem<UiSystem>().ScreenSize());
  List();
  UiRect rect;
  for (const Door* door : _doors) {
    if (BoxOnScreen(door->GetNode(), view, rect)) rects.push_back(rect);
  }
  for (const Enemy* enemy : _enemies) {
    if (BoxOnScreen(enemy->GetNode(), view, rect)) rects.push_back(rect);
  }
  return rects;
}

void CrossPromoPlacer::LateUpdate() {
  const sdk::AdOverlay* overlay = GetNode().GetComponent<sdk::AdOverlay>();
  Node* tile = overlay ? overlay->CrossPromo() : nullptr;
  RectTransform* rect = tile ? tile->GetComponent<RectTransform>() : nullptr;
  if (!rect || !tile->ActiveInHierarchy()) return;

  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  const Vec2 size = rect->SizeDelta;
  const CameraBrain* brain = GetWorld().FindObjectOfType<CameraBrain>();
  Sight sight;
  if (brain) sight.Camera = brain->State();
  sight.Screen = screen;
  sight.TileSize = size;
  static_assert(sizeof(Sight) == 14 * sizeof(float), "a Sight is compared bytewise: floats only, no padding");
  // The comparison runs over two Vec2s starting at Screen, so TileSize must stay directly behind
  // it. A new tile size therefore also rebuilds the candidates.
  const bool sameScreen = _sighted && std::memcmp(&_sight.Screen, &sight.Screen, 2 * sizeof(Vec2)) == 0;
  const bool sameSight = sameScreen && std::memcmp(&_sight.Camera, &sight.Camera, sizeof(CameraState)) == 0;

  if (!sameScreen) {
    const float scale =
        CanvasScaleFor(screen, Vec2(UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT), ScreenMatch::Expand);
    const UiRect whole{Vec2(0.0f), screen};
    _candidates.clear();
    for (const CrossPromoSpot& spot : Spots()) {
      _candidates.push_back(RectTransform::Resolve(whole, scale, spot.Anchor, spot.Anchor, spot.Anchor, spot.Position,
                                                   size, Vec2(1.0f)));
    }
  }

  // The boxes' corners, worked out anew only for those that moved (or all, after a change of the
  // tree); with nothing moved and the same sight, the spot chosen last stays the one.
  bool moved = !sameSight || !brain;
  List();
  // The corners keep their own stamp because Obstacles also calls List and may already have
  // rebuilt the lists, which would leave these arrays matched to the old ones.
  if (!_cornersListed || _cornersStamp != _listedStamp) {
    _doorCorners.assign(_doors.size(), KeptBoxCorners{});
    _enemyCorners.assign(_enemies.size(), KeptBoxCorners{});
    _cornersListed = true;
    _cornersStamp = _listedStamp;
    moved = true;
  }
  // Every box is refreshed even once moved is true, since all the kept corners are projected
  // below.
  for (size_t i = 0; i < _doors.size(); ++i) KeepCorners(_doors[i]->GetNode(), _doorCorners[i], moved);
  for (size_t i = 0; i < _enemies.size(); ++i) KeepCorners(_enemies[i]->GetNode(), _enemyCorners[i], moved);

  if (moved) {
    _covers.clear();
    if (brain) {
      const ScreenProjection view(sight.Camera, screen);
      // A box that meets no candidate spot adds nothing to any spot's covered area.
      const auto add = [&](const KeptBoxCorners& kept) {
        UiRect box;
        if (!kept.Box || !CornersOnScreen(kept.Points, view, box)) return;
        for (const UiRect& candidate : _candidates) {
          if (OverlapArea(candidate, box) > 0.0f) {
            _covers.push_back(box);
            return;
          }
        }
      };
      for (const KeptBoxCorners& kept : _doorCorners) add(kept);
      for (const KeptBoxCorners& kept : _enemyCorners) add(kept);
    }
    // The index is shared: _candidates is filled in the order of Spots(), so it also selects the
    // anchor and position for pinning.
    _chosen = PickFreeSpot(_candidates, _covers);
  }
  _sight = sight;
  _sighted = true;
  const CrossPromoSpot& spot = Spots()[_chosen];
  rect->PinTo(spot.Anchor, spot.Position, size);
}

}  // namespace quiver
