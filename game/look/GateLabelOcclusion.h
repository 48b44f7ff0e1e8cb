#pragma once
// GateLabelOcclusion: a gate's number is a world label, drawn over the picture, so a gate standing
// behind a nearer one would show its number through the nearer gate's glass, two numbers
// overlapping. This fades out every gate label that the camera sees inside the glass of a nearer
// gate, and back in once it is clear. A nearer gate counts only from MIN_COVER_DEPTH on: closer,
// its own glass and number have faded away (GlassNearFade, the labels' near fade) and what lies
// behind is meant to show. The bonus run's platform numbers, which lie on their pads, are hidden
// the same way behind a standing enemy (from ENEMY_COVER_DEPTH on). Look only; on a node of "Main"
// after the camera.
//
// Steps:
//   LateUpdate()  for every active gate: its label's alpha moves towards 0 (covered) or 1 (clear)

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/ScreenBox.h"

namespace quiver {

class BoxCollider;
class Door;
class Enemy;
class MultiplierPlatform;
class Node;
class TextLabel;

class GateLabelOcclusion : public Component {
 public:
  static constexpr float MIN_COVER_DEPTH = 8.0f;  // metres ahead of the camera
  static constexpr float ENEMY_COVER_DEPTH = 2.0f;
  static constexpr float FADE_SECONDS = 0.15f;  // from shown to hidden, or back
  // Metres: a number this much farther than a gate stands behind it. Gates of one row differ in
  // depth by well under this where the track bends; rows stand much farther apart.
  static constexpr float BEHIND_BY = 2.0f;

  void LateUpdate() override;

  // Whether door's label is covered by a nearer gate now (as the last LateUpdate saw it).
  [[nodiscard]] static bool IsHidden(const Door& door);

 private:
  // The loaded level's gates, enemies and platforms, gathered once per level: a level never makes
  // new ones, and they all go with its "Gameplay" object, so while that resolves they are alive.
  void Gather();

  // A gate's or enemy's box on the screen and how far ahead it stands; kept between frames so that
  // a ride frame gathers them without allocating.
  struct Cover {
    UiRect Rect;
    float Depth;
  };

  [[nodiscard]] static bool CoverOnScreen(const Node& node, KeptBoxCorners& kept, const ScreenProjection& view,
                                          UiRect& rect);

  // Whether a number is covered depends only on where it stands, its size, the view and the covers
  // in front: a level waiting at its start changes none of them, so each number keeps its last
  // answer with what it was worked out from, and the covers and view of that frame are kept too.
  struct KeptAnswer {
    bool Known = false;
    bool Covered = false;
    Vec3 At{0.0f};
    float FontSize = 0.0f;
  };
  // covered(label) as the last frame found it, when the label, the view and the covers are the same
  // bit for bit; else worked out by covered and kept.
  template <class Covered>
  static bool CoveredKept(KeptAnswer& kept, bool coversHeld, Vec3 at, float fontSize, const Covered& covered);
  [[nodiscard]] static bool SameCovers(const std::vector<Cover>& a, const std::vector<Cover>& b);

  NodeRef _level;
  std::vector<Cover> _covers;
  std::vector<Cover> _enemyCovers;
  std::vector<Door*> _doors;
  std::vector<Enemy*> _enemies;
  std::vector<MultiplierPlatform*> _platforms;
  std::vector<KeptBoxCorners> _doorCorners;   // beside _doors
  std::vector<KeptBoxCorners> _enemyCorners;  // beside _enemies
  std::vector<TextLabel*> _platformLabels;  // beside _platforms, this frame's
  std::vector<KeptAnswer> _doorAnswers;      // beside _doors
  std::vector<KeptAnswer> _platformAnswers;  // beside _platforms
  // The last frame's view and covers, which the kept answers were found with (the covers' lists
  // take turns with _covers and _enemyCovers).
  std::optional<ScreenProjection> _answeredIn;
  std::vector<Cover> _answeredCovers;
  std::vector<Cover> _answeredEnemyCovers;
};

}  // namespace quiver
