#pragma once
// ArrowsSpreader: the spread phase of the standard end. For two seconds the arrows that crossed
// the finish line stand in their formation and glide slowly forward under the wide camera while a
// sideways drag fans the formation out (rightward wider, leftward mirror-wise); then it switches to
// the close-up camera, asks for the throw and deactivates itself.
//
//   spreader.Spread(arrows, [&](const ArrowList& spread) { thrower.Throw(spread, won, failed); });
//
// Level data: Wide, CloseUp (virtual cameras). Its object sits active inside the standard end's
// rig, so it has found the object tagged "Arrows" before Spread is called.
//
// Steps:
//   OnEnable()  finds the object tagged "Arrows" (each time)
//   Update()    the drag, from 0.2 s into the spread phase
//
// The drag (W screen width, x pointer x, pixels): held, p = kept + (x - anchor) / (W / 2); a
// leftward p jumps to -0.065 at once and stops at -1 with the anchor where x reads -1 (kept +
// (x - anchor) / (W / 2) = -1), so a finger held past that point keeps -1; p stops at 1 with the
// anchor at x - W / 2; each arrow goes to ((30p + 1) x0, (0.6p + 1) y0, (15p + 1) z0) of its
// formation place. Released: kept = clamp(kept + (x - anchor) / (W / 2), 0, 1), arrows stay put.

#include <cstdint>

#include "engine/core/Callback.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/levelend/ArrowList.h"

namespace quiver {

class Node;
class VirtualCamera;

class ArrowsSpreader : public Component {
 public:
  using ThrowRequestedCallback = Callback<void(const ArrowList&)>;

  static constexpr float SPREAD_START_DELAY = 0.2f;   // s before drags count (and the hint shows)
  static constexpr float THROW_REQUEST_DELAY = 2.0f;  // s of the whole spread phase
  static constexpr float GLIDE_SPEED = 8.0f;          // units per second of the forward glide
  static constexpr float GLIDE_TARGET_Z = 1000.0f;
  static constexpr float RESET_DURATION = 0.1f;
  static constexpr float LEFT_JUMP = -0.065f;  // the least leftward spread
  static constexpr int WIDE_PRIORITY = 20;
  static constexpr int CLOSE_UP_PRIORITY = 40;
  static constexpr int LAST_HINTED_LEVEL = 3;  // raw levels up to this one show the hint

  // -- level data --
  VirtualCamera* Wide = nullptr;
  VirtualCamera* CloseUp = nullptr;
  // -- found when enabled --
  Node* Arrows = nullptr;

  // -- steps --
  void OnEnable() override;
  void Update() override;

  // Runs the spread phase; 2 s later calls onThrowRequested once with the same list.
  void Spread(ArrowList arrows, ThrowRequestedCallback onThrowRequested);

  // -- read-only views (tests, debugging) --
  [[nodiscard]] float CurrentPercent() const { return _currentPercent; }
  [[nodiscard]] float TouchedAt() const { return _touchedAt; }
  [[nodiscard]] bool CanSpread() const { return _canSpread; }
  [[nodiscard]] const ArrowList& SpreadArrows() const { return _arrows; }

 private:
  void HandleSpreadStart();
  void HandleThrowRequest();
  void PlaceArrows(float percent);

  float _touchedAt = -1.0f;
  float _currentPercent = 0.0f;
  ArrowList _arrows;
  ThrowRequestedCallback _onThrowRequested;
  TweenHandle _moveTween;
  NodeRef _arrowsRef;
  bool _canSpread = false;
  uint32_t _spreads = 0;  // Spread calls so far: tells whether a throw request spread again
};

}  // namespace quiver
