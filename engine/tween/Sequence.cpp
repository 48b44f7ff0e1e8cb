/*
 * Turns each timeline call into a time in seconds from the sequence's start and has the
 * TweenSystem store the entry in the sequence's record. The append forms read that time from the
 * record as it stands, so the order of calls shapes the timeline. On a default-made Sequence,
 * which has no system, these calls do nothing.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/TweenSystem.h"

namespace quiver {

Sequence& Sequence::Append(TweenHandle tween) {
  // The tween's own delay comes on top: at a pass length of 0.5 s, a delay of 0.2 s starts it at
  // 0.7 s.
  if (TweenSystem* system = _handle._system) system->Place(*this, system->PassLength(*this), tween);
  return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
  // Callbacks and intervals leave this time alone: after Append(a), AppendInterval(1) and Join(b),
  // b is placed where a was.
  if (TweenSystem* system = _handle._system) system->Place(*this, system->LastPlacedAt(*this), tween);
  return *this;
}

Sequence& Sequence::Insert(float atTime, TweenHandle tween) {
  if (TweenSystem* system = _handle._system) system->Place(*this, atTime, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenSystem* system = _handle._system) system->AppendInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback<void()> call) {
  if (TweenSystem* system = _handle._system) system->PlaceCallback(*this, system->PassLength(*this), std::move(call));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback<void()> call) {
  if (TweenSystem* system = _handle._system) system->PlaceCallback(*this, atTime, std::move(call));
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  _handle.SetLoops(loops, type);
  return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
  _handle.SetDelay(seconds);
  return *this;
}

Sequence& Sequence::SetRealTime(bool realTime) {
  _handle.SetRealTime(realTime);
  return *this;
}

Sequence& Sequence::OnComplete(Callback<void()> onComplete) {
  _handle.OnComplete(std::move(onComplete));
  return *this;
}

Sequence& Sequence::OnUpdate(Callback<void()> onUpdate) {
  _handle.OnUpdate(std::move(onUpdate));
  return *this;
}

}  // namespace quiver
