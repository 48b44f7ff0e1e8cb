#pragma once
// CrossPromoPlacer: while the cross-promotion tile shows (the level waits for its first press), it
// moves the tile to a spot at the screen's left or right edge where it covers no gate and no enemy
// of the level as the camera shows them, so the player still sees what lies ahead. Where every spot
// covers something, the one covering least wins. It works on the tile the ad overlay draws
// (sdk::AdOverlay on the same node) and decides nothing about whether it shows.
//
// Steps:
//   LateUpdate()  while the tile is shown: projects every active gate's and enemy's trigger box
//                 through the shown camera and puts the tile on the first free spot of SPOTS;
//                 while the camera, the screen, the tile and every box stay as they were (the level
//                 waiting at rest), the spot stays without projecting anything again

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/ScreenBox.h"

namespace quiver {

class BoxCollider;
class Door;
class Enemy;
class Node;

struct CrossPromoSpot {
  Vec2 Anchor;    // on the screen's edge: x 0 (left) or 1 (right), y from the bottom
  Vec2 Position;  // from the anchor, reference units (the tile's centre is this far in)
};

class CrossPromoPlacer : public Component {
 public:
  // Down the left edge first (where the tile has always been), then the right edge, nearest the
  // middle height first; all clear of the top row and of the banner strip.
  static const std::vector<CrossPromoSpot>& Spots();

  void LateUpdate() override;

  // The index into candidates of the first rectangle that overlaps no obstacle; failing that, the
  // one with the least overlapping area (the first of equals).
  [[nodiscard]] static size_t PickFreeSpot(const std::vector<UiRect>& candidates, const std::vector<UiRect>& obstacles);

  // Screen rectangles (pixels, y up) of the active gates and enemies in front of the shown camera.
  [[nodiscard]] std::vector<UiRect> Obstacles() const;

  [[nodiscard]] size_t ChosenSpot() const { return _chosen; }

 private:
  // The level's active gates and enemies, as of a World::StructureStamp: the tree keeps its shape
  // for most frames the tile shows, and a search of every scene each frame was most of the cost.
  void List() const;

  // Brings kept up to date with node's box (Box null when it has none); sets moved when anything
  // changed.
  static void KeepCorners(const Node& node, KeptBoxCorners& kept, bool& moved);

  // Everything the choice of spot is made from besides the boxes: all floats, compared bytewise.
  struct Sight {
    CameraState Camera;
    Vec2 Screen{0.0f};
    Vec2 TileSize{0.0f};
  };

  size_t _chosen = 0;
  bool _sighted = false;  // _sight holds the last choice's camera, screen and tile
  Sight _sight;
  std::vector<UiRect> _candidates;  // SPOTS on the screen, for _sight's screen and tile
  std::vector<UiRect> _covers;      // this frame's boxes that meet a candidate spot
  bool _cornersListed = false;  // the kept corners stand beside the list of _cornersStamp
  uint64_t _cornersStamp = 0;
  std::vector<KeptBoxCorners> _doorCorners;   // beside _doors
  std::vector<KeptBoxCorners> _enemyCorners;  // beside _enemies
  mutable uint64_t _listedStamp = 0;
  mutable bool _listed = false;
  mutable std::vector<const Door*> _doors;
  mutable std::vector<const Enemy*> _enemies;
};

}  // namespace quiver
