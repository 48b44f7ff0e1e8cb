#pragma once
// Tween: the entry points game code uses. Each takes the node it belongs to (its owner, and for
// the placement tweens also what moves); the World is taken from that node. Everything returned
// starts on its own in the next tween step, runs in game time with out-quad easing unless told
// otherwise, and dies with its owner node.
//
//   Tween::MoveLocalZ(arrows, 1000.0f, 8.0f).SetSpeedBased().SetEase(Ease::Linear);
//   Tween::MoveLocalZ(arrow, 0.2f, 1.2f).SetDelay(0.4f).SetLoops(ENDLESS_LOOPS, LoopType::Yoyo);
//   Tween::To(owner, [f] { return f->FollowSpeed; }, [f](float v) { f->FollowSpeed = v; }, 0.0f, 0.2f)
//       .SetEase(Ease::InSine);
//   Tween::DelayedCall(owner, 0.25f, [this] { RequestNextLevel(); }).SetRealTime();
//   Sequence s = Tween::NewSequence(owner);
//   s.Insert(0.75f, Tween::Move(coin, target, 0.5f));
//
// The duration argument is in seconds, or in units per second after SetSpeedBased().

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace quiver {

class FadeGroup;
class Node;

class Tween {
 public:
  Tween() = delete;

  // -- placement of the node itself --
  static TweenHandle Move(Node& node, Vec3 worldTarget, float duration);
  static TweenHandle MoveLocal(Node& node, Vec3 localTarget, float duration);
  // One local coordinate; the other two stay free for anything else that moves the node.
  static TweenHandle MoveLocalX(Node& node, float x, float duration);
  static TweenHandle MoveLocalY(Node& node, float y, float duration);
  static TweenHandle MoveLocalZ(Node& node, float z, float duration);

  // -- any value, through a getter and a setter (called only while owner lives) --
  static TweenHandle To(Node& owner, Callback<float()> getter, Callback<void(float)> setter, float end, float duration);
  static TweenHandle To(Node& owner, Callback<Vec3()> getter, Callback<void(Vec3)> setter, Vec3 end, float duration);
  // A fade group's opacity (Alpha), owned by the group's node.
  static TweenHandle Fade(FadeGroup& group, float end, float duration);
  // Any opacity through a getter and a setter.
  static TweenHandle Fade(Node& owner, Callback<float()> getOpacity, Callback<void(float)> setOpacity, float end,
                          float duration);

  // -- timing --
  static TweenHandle DelayedCall(Node& owner, float delay, Callback<void()> call);
  static Sequence NewSequence(Node& owner);

  // Every tween, sequence and delayed call owned by this node.
  static void KillAll(Node& owner, bool complete = false);
};

}  // namespace quiver
