#pragma once
// Internal to the tween module: the state of one tween, sequence or delayed call, kept in a slot of
// TweenSystem. Game code never sees this; it holds a TweenHandle.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace quiver {

enum class TweenKind : uint8_t { Property, Sequence, Call };

// What a property tween writes. The node kinds write the owner node; Custom goes through the
// getter and setter (a float travels in the x of the vector).
enum class TweenTarget : uint8_t { None, WorldPosition, LocalPosition, LocalX, LocalY, LocalZ, Custom };

inline constexpr uint32_t NO_SLOT = 0xFFFFFFFFu;

// One entry of a sequence's timeline: a child tween (Slot) or a callback (Slot == NO_SLOT).
struct SequenceEntry {
  uint32_t Slot = NO_SLOT;
  double Start = 0.0;  // from the sequence's start: insert time plus the child's own delay
  double Span = 0.0;   // the child's running time (all its loops)
  std::function<void()> Call;
};

struct TweenRecord {
  // What the tween step reads every frame comes first, together (a swarm wiggles hundreds of these);
  // callbacks, custom accessors and a sequence's timeline follow.
  uint32_t Generation = 1;
  bool InUse = false;

  // -- what it is --
  TweenKind Kind = TweenKind::Property;
  TweenTarget Target = TweenTarget::None;

  // -- options, set before it starts running --
  LoopType Loop = LoopType::Restart;
  Ease Easing = DEFAULT_EASE;
  bool SpeedBased = false;
  bool RealTime = false;

  // -- run state --
  bool Stepped = false;  // the system has advanced it at least once (too late for a sequence)
  bool Started = false;  // the delay is over and From holds the value it started from
  bool Done = false;     // completed or killed: it never runs again

  NodeRef Owner;
  int Loops = 1;                 // ENDLESS_LOOPS for no end
  float Duration = 0.0f;         // one pass, in seconds, once known
  float DurationOrSpeed = 0.0f;  // seconds, or units per second when SpeedBased
  float Delay = 0.0f;
  uint32_t Parent = NO_SLOT;  // the sequence that drives it, if any
  Vec3 From{0.0f};
  Vec3 To{0.0f};
  double DelayLeft = 0.0;
  double Elapsed = 0.0;  // running time since it started (after the delay)

  std::function<void()> OnUpdate;
  std::function<void()> OnComplete;
  std::function<Vec3()> Getter;
  std::function<void(Vec3)> Setter;

  // -- sequence only --
  std::vector<SequenceEntry> Entries;
  double PassLength = 0.0;
  double LastAppendAt = 0.0;
  int64_t PassIndex = 0;
  double PassPosition = -1.0;  // below 0: the pass has not begun (its entries at 0 are still due)
};

}  // namespace quiver
