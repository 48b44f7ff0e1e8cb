#pragma once
// Sequence: a timeline of tweens and callbacks placed at fixed times from the sequence's start.
// It starts on its own (the next tween step), like any tween, and is linked to its owner node.
//
//   Sequence s = Tween::NewSequence(owner);
//   s.Insert(0.0f, Tween::MoveLocal(coin, spot, 0.5f));
//   s.Insert(0.75f, Tween::Move(coin, target, 0.5f));
//   s.AppendCallback([] { ... });
//
// A tween placed in a sequence stops running on its own: the sequence drives it (each keeps its own
// owner and dies with it; the rest of the sequence carries on). Configure a tween (duration, delay,
// loops) before placing it; a speed-based one gets its duration from where its target stands at
// placement. Endless loops of a placed tween count as one pass. Sequences do not nest.
// A restart loop puts the placed tweens back to their start values (last placed first) before the
// next pass; a yoyo loop plays the timeline backward on odd passes (callbacks only fire forward).

#include "engine/core/Callback.h"
#include "engine/tween/TweenHandle.h"

namespace quiver {

class Sequence {
 public:
  Sequence() = default;

  // -- the timeline --
  Sequence& Append(TweenHandle tween);                // at the current end
  Sequence& Join(TweenHandle tween);                  // at the time of the last Append / Join / Insert
  Sequence& Insert(float atTime, TweenHandle tween);  // at atTime seconds from the start
  Sequence& AppendInterval(float seconds);            // moves the end on by seconds
  Sequence& AppendCallback(Callback<void()> call);
  Sequence& InsertCallback(float atTime, Callback<void()> call);

  // -- options (as for a tween) --
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetDelay(float seconds);
  Sequence& SetRealTime(bool realTime = true);
  Sequence& OnComplete(Callback<void()> onComplete);
  Sequence& OnUpdate(Callback<void()> onUpdate);

  // -- control and state --
  void Kill(bool complete = false) const { _handle.Kill(complete); }
  [[nodiscard]] bool IsActive() const { return _handle.IsActive(); }
  [[nodiscard]] float Duration() const { return _handle.Duration(); }  // one pass
  [[nodiscard]] TweenHandle Handle() const { return _handle; }
  operator TweenHandle() const { return _handle; }  // NOLINT: a sequence is a tween

 private:
  friend class TweenSystem;
  explicit Sequence(TweenHandle handle) : _handle(handle) {}

  TweenHandle _handle;
};

}  // namespace quiver
