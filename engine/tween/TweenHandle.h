#pragma once
// TweenHandle: a weak, copyable reference to one tween, sequence or delayed call of a World's
// TweenSystem (a slot and a generation). A stale handle (the tween finished, was killed, or its
// owner node died) answers "not active" and ignores every call, so Kill on it is always harmless.
// A handle must not outlive the World that made it.
//
// The option setters chain and are meant for the moment of creation:
//   TweenHandle h = Tween::MoveLocalZ(node, 1000.0f, 8.5f).SetSpeedBased().SetEase(Ease::Linear);
// Delay, speed-based and loops only take effect if set before the tween starts running (the frame it
// is created in, before the tween step); easing and callbacks may change at any time.

#include <cstdint>

#include "engine/core/Callback.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace quiver {

class TweenSystem;

class TweenHandle {
 public:
  TweenHandle() = default;

  // -- options (chain) --
  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetDelay(float seconds) const;
  // loops < 0 (ENDLESS_LOOPS): without end; 0 counts as 1.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // The duration argument becomes a speed in units per second; the duration is then the distance
  // to the target divided by it, measured when the tween starts running.
  TweenHandle SetSpeedBased(bool speedBased = true) const;
  // Run on the real clock (unaffected by the time scale) instead of game time.
  TweenHandle SetRealTime(bool realTime = true) const;
  TweenHandle OnComplete(Callback<void()> onComplete) const;
  // Called after every step that moved the value.
  TweenHandle OnUpdate(Callback<void()> onUpdate) const;

  // -- control --
  // Stops it for good. Without complete the value stays where it is and OnComplete is not called;
  // with complete it jumps to its end (the last pass's end for endless loops) and calls OnComplete.
  void Kill(bool complete = false) const;

  // -- state --
  // Not finished, not killed, its owner not destroyed nor being destroyed.
  [[nodiscard]] bool IsActive() const;
  [[nodiscard]] bool IsStarted() const;  // its delay is over
  [[nodiscard]] float Duration() const;  // one pass in seconds; for speed-based once started
  [[nodiscard]] double Elapsed() const;  // running time since its delay ended
  [[nodiscard]] bool IsNull() const { return _system == nullptr; }

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 private:
  friend class TweenSystem;
  friend class Sequence;
  TweenHandle(TweenSystem* system, uint32_t slot, uint32_t generation)
      : _system(system), _slot(slot), _generation(generation) {}

  TweenSystem* _system = nullptr;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace quiver
