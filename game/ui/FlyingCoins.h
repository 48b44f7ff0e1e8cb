#pragma once
// FlyingCoins: a burst of coin pictures that pop out around the burst's origin and fly to a
// target, when the won popup pays out.
//
// Each coin of Coins (a fade group on a coin picture, resting invisible at the origin) gets one
// sequence, timed from the call:
//   0    s  fades in over 0.3 s and moves (local position) to a random spot up to 150 units left or
//           right and up or down of the origin, over 0.5 s
//   0.75 s  flies (world position) to the target over 0.5 s
//   1.25 s  fades out over 0.1 s, and stays at the target, invisible
// onReached is called once for the whole burst, 1.25 s after the call: when the coins arrive,
// before they fade. Two draws per coin from the shared Random, rx then ry, in the order of Coins.
//
// Interface nodes: the local position is the anchored position (reference units), and the world
// position is the sum of the local positions up to the canvas. So the coins and the target are
// best placed in centre-anchored chains of the same canvas (the popup builders do that); then a
// flight in world positions lands on the target on screen.
//
// The coin pictures should not be hit targets: invisible coins resting over a button must not
// swallow its taps.

#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class FadeGroup;

class FlyingCoins : public Component {
 public:
  static constexpr float SPREAD = 150.0f;  // reference units either way of the origin
  static constexpr float POP_FADE_SECONDS = 0.3f;
  static constexpr float POP_MOVE_SECONDS = 0.5f;
  static constexpr float FLY_AT = 0.75f;
  static constexpr float FLY_SECONDS = 0.5f;
  static constexpr float VANISH_AT = 1.25f;
  static constexpr float VANISH_SECONDS = 0.1f;
  static constexpr float REACHED_AFTER = 1.25f;  // when onReached is called

  // One fade group per coin picture of the burst (scene data). Empty slots are skipped.
  std::vector<FadeGroup*> Coins;

  void FlyTo(Vec3 target, Callback<void()> onReached);
};

}  // namespace quiver
