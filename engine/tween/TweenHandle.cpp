/*
 * Looks up the tween's record by slot and generation on each call and reads or writes it in place;
 * a stale or null handle finds none, so setters do nothing and queries give false or zero. Delay,
 * loops and speed are locked once the tween has started or has a parent sequence, because its end
 * time or timeline entry was worked out from them.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenSystem.h"

namespace quiver {

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this)) r->Easing = ease;
  }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this); r && !r->Started && r->Parent == NO_SLOT) {
      r->Delay = std::max(seconds, 0.0f);
      // Both are needed: the step counts DelayLeft down, while placing in a sequence reads Delay.
      r->DelayLeft = r->Delay;
    }
  }
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this); r && !r->Started && r->Parent == NO_SLOT) {
      r->Loops = loops < 0 ? ENDLESS_LOOPS : std::max(loops, 1);
      r->Loop = type;
    }
  }
  return *this;
}

TweenHandle TweenHandle::SetSpeedBased(bool speedBased) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this); r && !r->Started && r->Parent == NO_SLOT) r->SpeedBased = speedBased;
  }
  return *this;
}

TweenHandle TweenHandle::SetRealTime(bool realTime) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this)) r->RealTime = realTime;
  }
  return *this;
}

TweenHandle TweenHandle::OnComplete(Callback<void()> onComplete) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this)) {
      r->OnComplete = std::move(onComplete);
      // Tells CallKept not to put the old callback back when this is called from inside it, even
      // if the new one is empty.
      r->OnCompleteReplaced = true;
    }
  }
  return *this;
}

TweenHandle TweenHandle::OnUpdate(Callback<void()> onUpdate) const {
  if (_system) {
    if (TweenRecord* r = _system->Find(*this)) {
      r->OnUpdate = std::move(onUpdate);
      r->OnUpdateReplaced = true;
    }
  }
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (_system) _system->Kill(*this, complete);
}

bool TweenHandle::IsActive() const {
  const TweenRecord* r = _system ? _system->Find(*this) : nullptr;
  // A finished record stays findable until the sweep frees it, and a dead owner is only noticed at
  // a step, so both are checked here.
  return r != nullptr && !r->Done && _system->OwnerAlive(*r);
}

bool TweenHandle::IsStarted() const {
  const TweenRecord* r = _system ? _system->Find(*this) : nullptr;
  return r != nullptr && r->Started;
}

float TweenHandle::Duration() const {
  const TweenRecord* r = _system ? _system->Find(*this) : nullptr;
  if (r == nullptr) return 0.0f;
  if (r->Kind == TweenKind::Sequence) return static_cast<float>(r->PassLength);
  // Before the start a speed has no duration yet: 500 units at speed 1000 give 0 now and 0.5 once
  // started or placed.
  return r->Started || r->Parent != NO_SLOT ? r->Duration : (r->SpeedBased ? 0.0f : r->DurationOrSpeed);
}

double TweenHandle::Elapsed() const {
  const TweenRecord* r = _system ? _system->Find(*this) : nullptr;
  if (r == nullptr) return 0.0;
  if (r->Kind == TweenKind::Sequence) {
    // PassPosition is -1 before a pass begins, hence the clamp. Two full 0.5 s passes plus 0.2 s
    // give 1.2.
    return static_cast<double>(r->PassIndex) * r->PassLength + std::max(r->PassPosition, 0.0);
  }
  return r->Elapsed;
}

}  // namespace quiver
