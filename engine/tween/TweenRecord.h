#pragma once
// Internal to the tween module: the state of one tween, sequence or delayed call, kept in a slot of
// TweenSystem. Game code never sees this; it holds a TweenHandle.

#include <cstdint>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace quiver {

enum class TweenKind : uint8_t { Property, Sequence, Call };

// What a property tween writes. The node kinds write the owner node; the custom kinds go through
// the getter and setter (CustomFloat: a float, carried in the x of the vector). LocalX, LocalY and
// LocalZ follow one another: the step picks the coordinate by counting from LocalX.
enum class TweenTarget : uint8_t {
  None,
  WorldPosition,
  LocalPosition,
  LocalX,
  LocalY,
  LocalZ,
  CustomFloat,
  CustomVec3
};

inline constexpr uint32_t NO_SLOT = 0xFFFFFFFFu;

// One entry of a sequence's timeline: a child tween (Slot) or a callback (Slot == NO_SLOT).
struct SequenceEntry {
  uint32_t Slot = NO_SLOT;
  double Start = 0.0;  // from the sequence's start: insert time plus the child's own delay
  double Span = 0.0;   // the child's running time (all its loops)
  Callback<void()> Call;
};

// The custom accessors of a getter / setter tween: a float pair or a vector pair, whichever the
// target says.
struct TweenAccessors {
  Callback<float()> GetFloat;
  Callback<void(float)> SetFloat;
  Callback<Vec3()> GetVec3;
  Callback<void(Vec3)> SetVec3;
};

// Two cache lines of what the tween step reads every frame come first (a swarm wiggles hundreds of
// these); the rest (options read once, callbacks, custom accessors, a sequence's timeline) follows.
struct alignas(64) TweenRecord {
  // -- first line: whether it runs at all, and its ends --
  uint32_t Generation = 1;
  bool InUse = false;
  TweenKind Kind = TweenKind::Property;
  TweenTarget Target = TweenTarget::None;
  LoopType Loop = LoopType::Restart;
  Ease Easing = DEFAULT_EASE;
  bool SpeedBased = false;
  bool RealTime = false;
  bool Stepped = false;  // the system has advanced it at least once (too late for a sequence)
  bool Started = false;  // the delay is over and From holds the value it started from
  bool Done = false;     // completed or killed: it never runs again
  // Callbacks given a new value through the handle while one of them runs (see CallKept).
  bool OnUpdateReplaced = false;
  bool OnCompleteReplaced = false;
  // Started at the top level on one local coordinate of a node, over a positive duration (every
  // arrow's wiggle): the step takes its short way until the tween is done.
  bool OnCoordinate = false;
  uint32_t Parent = NO_SLOT;  // the sequence that drives it, if any
  int Loops = 1;              // ENDLESS_LOOPS for no end
  float Duration = 0.0f;      // one pass, in seconds, once known
  NodeRef Owner;
  Vec3 From{0.0f};
  Vec3 To{0.0f};

  // -- second line: the clock, and the callback a step may call --
  double Elapsed = 0.0;  // running time since it started (after the delay)
  // Once started: the running time at which it ends, less the slack for float frame deltas
  // (infinite for endless loops).
  double EndsAt = 0.0;
  double DelayLeft = 0.0;
  Callback<void()> OnUpdate;

  // -- read when it starts or ends --
  float DurationOrSpeed = 0.0f;  // seconds, or units per second when SpeedBased
  float Delay = 0.0f;
  Callback<void()> OnComplete;
  TweenAccessors Custom;

  // -- sequence only --
  std::vector<SequenceEntry> Entries;
  double PassLength = 0.0;
  double LastAppendAt = 0.0;
  int64_t PassIndex = 0;
  double PassPosition = -1.0;  // below 0: the pass has not begun (its entries at 0 are still due)
};

}  // namespace quiver
