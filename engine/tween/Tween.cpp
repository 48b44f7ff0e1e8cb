/*
 * Finds the TweenSystem of the node's World and has it make a record holding the owner, the end
 * value and the duration. No value moves here: the record waits for the next tween step, which
 * leaves time to chain options or place the tween in a sequence. The start value is read only when
 * the tween begins, after its delay, so whatever moves the target before then counts.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/FadeGroup.h"

namespace quiver {
namespace {

TweenSystem& SystemOf(Node& node) { return node.GetWorld().GetSystem<TweenSystem>(); }

}  // namespace

TweenHandle Tween::Move(Node& node, Vec3 worldTarget, float duration) {
  return SystemOf(node).StartNodeTween(node.Ref(), TweenTarget::WorldPosition, worldTarget, duration);
}

TweenHandle Tween::MoveLocal(Node& node, Vec3 localTarget, float duration) {
  return SystemOf(node).StartNodeTween(node.Ref(), TweenTarget::LocalPosition, localTarget, duration);
}

TweenHandle Tween::MoveLocalX(Node& node, float x, float duration) {
  return SystemOf(node).StartNodeTween(node.Ref(), TweenTarget::LocalX, Vec3(x, 0.0f, 0.0f), duration);
}

// The coordinate travels in the x of the vector whatever the axis, and the target says where it
// goes. The start value is read into x too, so a speed-based move from y = 2 to y = 8 measures a
// distance of 6.
TweenHandle Tween::MoveLocalY(Node& node, float y, float duration) {
  return SystemOf(node).StartNodeTween(node.Ref(), TweenTarget::LocalY, Vec3(y, 0.0f, 0.0f), duration);
}

TweenHandle Tween::MoveLocalZ(Node& node, float z, float duration) {
  return SystemOf(node).StartNodeTween(node.Ref(), TweenTarget::LocalZ, Vec3(z, 0.0f, 0.0f), duration);
}

TweenHandle Tween::To(Node& owner, Callback<float()> getter, Callback<void(float)> setter, float end, float duration) {
  return SystemOf(owner).StartCustom(owner.Ref(), std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tween::To(Node& owner, Callback<Vec3()> getter, Callback<void(Vec3)> setter, Vec3 end, float duration) {
  return SystemOf(owner).StartCustom(owner.Ref(), std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tween::Fade(Node& owner, Callback<float()> getOpacity, Callback<void(float)> setOpacity, float end,
                        float duration) {
  return SystemOf(owner).StartCustom(owner.Ref(), std::move(getOpacity), std::move(setOpacity), end, duration);
}

TweenHandle Tween::Fade(FadeGroup& group, float end, float duration) {
  // The group lives exactly as long as its node, the tween's owner: the pointer is never followed
  // after the node dies.
  FadeGroup* g = &group;
  return Fade(
      group.GetNode(), [g] { return g->GetAlpha(); }, [g](float alpha) { g->SetAlpha(alpha); }, end, duration);
}

// The call is kept as the record's OnComplete: setting OnComplete on the returned handle replaces
// it, and Kill(true) runs it at once if the owner is alive.
TweenHandle Tween::DelayedCall(Node& owner, float delay, Callback<void()> call) {
  return SystemOf(owner).StartDelayedCall(owner.Ref(), delay, std::move(call));
}

Sequence Tween::NewSequence(Node& owner) { return SystemOf(owner).StartSequence(owner.Ref()); }

// This also reaches the node's tweens placed in another owner's sequence, which plays on without
// them.
void Tween::KillAll(Node& owner, bool complete) { SystemOf(owner).KillAll(owner.Ref(), complete); }

}  // namespace quiver
