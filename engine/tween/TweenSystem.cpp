#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {
namespace {

// Frame deltas are floats summed into doubles: a tween due at 0.5 s may see 0.49999997 s. Anything
// this close to its end counts as there.
constexpr double TIME_EPSILON = 1e-6;
// Passes one step may run through a looping sequence before the rest of the step is dropped (a huge
// stall over a very short endless loop).
constexpr int MAX_PASSES_PER_STEP = 1000;

double TotalTime(const TweenRecord& r) {
  if (r.Loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(r.Duration) * r.Loops;
}

// The small pieces of a running tween's step are inlined even where the build is made for size
// (the page): a call each, for a swarm's hundreds of wiggles a frame, costs more than it saves.

// The eased share, with the curves most tweens use (out-quad by default, linear for glides) worked
// out in place: the same operations as ApplyEase, without the call.
[[gnu::always_inline]] inline float EaseShare(Ease ease, float t) {
  if (ease != Ease::OutQuad && ease != Ease::Linear) return ApplyEase(ease, t);
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return ease == Ease::Linear ? t : t * (2.0f - t);
}

static_assert(static_cast<int>(TweenTarget::LocalY) == static_cast<int>(TweenTarget::LocalX) + 1 &&
                  static_cast<int>(TweenTarget::LocalZ) == static_cast<int>(TweenTarget::LocalX) + 2,
              "WriteCoordinate counts the axis from LocalX");

// `first` if pick holds, else `second`, bit for bit: read from a pair by index rather than chosen by
// a jump.
[[gnu::always_inline]] inline double PickWithoutBranch(bool pick, double first, double second) {
  const double pair[2] = {second, first};
  return pair[static_cast<size_t>(pick)];
}

// Calls a callback kept in a record (OnUpdate, OnComplete). It is moved out for the call, so that
// the callback may give its own tween a new one through the handle without being destroyed while
// it runs; unless it did, it goes back afterwards. Records keep their address meanwhile: only the
// sweep frees them. A callback is not called again from inside itself.
void CallKept(Callback<void()>& kept, bool& replaced) {
  if (!kept) return;
  Callback<void()> call = std::move(kept);
  const bool replacedBefore = replaced;
  replaced = false;
  call();
  const bool replacedNow = replaced;
  if (!replacedNow && !kept) kept = std::move(call);
  replaced = replacedBefore || replacedNow;
}

}  // namespace

// [SECTION] the step

// What Advance and ApplyAt do for a running tween of a single local coordinate of a node over a
// positive duration, with the checks that cannot change while it runs made once, when it started:
// the same operations in the same order, so the same bits land in the node. It is inlined into the walk; its rare ways out
// (LeaveCoordinate) are kept out of line.
[[gnu::always_inline]] inline void TweenSystem::StepCoordinate(TweenRecord& r, double dt) {
  Node* node = GetWorld().Resolve(r.Owner);
  if (node == nullptr || node->IsDestroying()) {
    LeaveCoordinate(r, nullptr);  // dies with its owner: no completion, no last write
    return;
  }
  const double time = r.Elapsed + dt;
  r.Elapsed = time;
  if (time >= r.EndsAt) {
    LeaveCoordinate(r, node);
    return;
  }
  // As std::max(time, 0.0), spelt out so that the page's build inlines it.
  const double x = (time < 0.0 ? 0.0 : time) / static_cast<double>(r.Duration);
  const auto pass = static_cast<int64_t>(x);
  const double fraction = x - static_cast<double>(pass);
  // A swarm's yoyo passes turn at random frames: chosen without a branch the processor would guess
  // wrong half the time.
  const bool backward = (r.Loop == LoopType::Yoyo) & ((pass & 1) != 0);
  const double phase = PickWithoutBranch(backward, 1.0 - fraction, fraction);
  const float share = EaseShare(r.Easing, static_cast<float>(phase));
  float value = r.To.x;
  if (share == 0.0f) {
    value = r.From.x;
  } else if (share != 1.0f) {
    value = r.From.x + (r.To.x - r.From.x) * share;
  }
  node->SetLocalCoordinate(static_cast<int>(r.Target) - static_cast<int>(TweenTarget::LocalX), value);
  if (r.OnUpdate) LeaveCoordinate(r, node, true);
}

void TweenSystem::LeaveCoordinate(TweenRecord& r, Node* node, bool updated) {
  if (updated) {
    CallOnUpdate(r);
  } else if (node == nullptr) {
    MarkDone(r);
  } else {
    Finish(r, node);
  }
}

void TweenSystem::TweenStep() {
  for (const Pending& p : _pending) {
    // Skipped: placed in a sequence since, or freed with a sequence (and perhaps reused) since.
    const TweenRecord& r = At(p.Slot);
    if (r.InUse && r.Generation == p.Generation && r.Parent == NO_SLOT) {
      _active.push_back(p.Slot);
      // Killed before its first step (perhaps in the walk after the last sweep): this step's sweep frees it.
      if (r.Done) _sweepDue = true;
    }
  }
  _pending.clear();

  const Time& time = GetWorld().GetTime();
  const double gameDelta = time.DeltaTime;
  const double realDelta = time.UnscaledDeltaTime;
  // Tweens started by callbacks go to _pending, so _active keeps its size during the walk.
  const size_t count = _active.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t slot = _active[i];
    TweenRecord& r = At(slot);
    const double dt = r.RealTime ? realDelta : gameDelta;
    if (r.OnCoordinate) {
      StepCoordinate(r, dt);
      continue;
    }
    if (!r.InUse || r.Done || r.Parent != NO_SLOT) continue;
    Advance(slot, dt);
  }
  if (_sweepDue) Sweep();
}

void TweenSystem::Sweep() {
  _sweepDue = false;
  size_t kept = 0;
  for (uint32_t slot : _active) {
    TweenRecord& r = At(slot);
    // Placed in a sequence during the walk (the sequence drives it now), or freed already along
    // with a sequence swept before it.
    if (!r.InUse || r.Parent != NO_SLOT) continue;
    if (r.Done) {
      Free(slot);
      continue;
    }
    _active[kept++] = slot;
  }
  _active.resize(kept);
}

void TweenSystem::Advance(uint32_t slot, double dt) {
  TweenRecord& r = At(slot);
  Node* node = nullptr;
  if (!CheckOwner(r, node)) return;
  r.Stepped = true;
  if (!r.Started) {
    if (r.DelayLeft > dt) {
      r.DelayLeft -= dt;
      return;
    }
    dt -= r.DelayLeft;  // the part of the step after the delay counts
    r.DelayLeft = 0.0;
    Begin(r, node);
  }
  switch (r.Kind) {
    case TweenKind::Call:
      Finish(r, node);
      return;
    case TweenKind::Sequence:
      AdvanceSequence(slot, dt);
      return;
    case TweenKind::Property:
      break;
  }
  r.Elapsed += dt;
  if (r.Elapsed >= r.EndsAt) {
    Finish(r, node);
    return;
  }
  ApplyAt(r, node, r.Elapsed);
  CallOnUpdate(r);
}

bool TweenSystem::OwnerAlive(const TweenRecord& r) const {
  if (r.Owner.IsNull()) return true;
  const Node* node = GetWorld().Resolve(r.Owner);
  return node != nullptr && !node->IsDestroying();
}

bool TweenSystem::CheckOwner(TweenRecord& r, Node*& node) {
  node = nullptr;
  if (r.Done) return false;
  if (r.Owner.IsNull()) return true;
  node = GetWorld().Resolve(r.Owner);
  if (node == nullptr || node->IsDestroying()) {
    node = nullptr;
    MarkDone(r);  // dies with its owner: no completion, no last write
    return false;
  }
  return true;
}

void TweenSystem::MarkDone(TweenRecord& r) {
  r.Done = true;
  r.OnCoordinate = false;
  _sweepDue = true;
}

void TweenSystem::Begin(TweenRecord& r, Node* node) {
  r.Started = true;
  if (r.Kind != TweenKind::Property) return;
  r.From = Read(r, node);
  r.Duration = ResolveDuration(r, r.From);
  r.SpeedBased = false;
  r.EndsAt = TotalTime(r) - TIME_EPSILON;
  const bool coordinate = r.Target == TweenTarget::LocalX || r.Target == TweenTarget::LocalY ||
                          r.Target == TweenTarget::LocalZ;
  r.OnCoordinate = coordinate && r.Parent == NO_SLOT && !r.Owner.IsNull() && r.Duration > 0.0f;
}

float TweenSystem::ResolveDuration(const TweenRecord& r, Vec3 from) const {
  if (!r.SpeedBased) return std::max(r.DurationOrSpeed, 0.0f);
  const float distance = glm::length(r.To - from);
  if (distance <= 0.0f) return 0.0f;
  if (!(r.DurationOrSpeed > 0.0f)) {
    Log::Warning("TweenSystem: a speed-based tween has speed ", r.DurationOrSpeed,
                 "; it jumps to its end. Give it a speed above 0 units per second.");
    return 0.0f;
  }
  return distance / r.DurationOrSpeed;
}

void TweenSystem::ApplyAt(TweenRecord& r, Node* node, double time) {
  const bool yoyo = r.Loop == LoopType::Yoyo;
  double phase = 1.0;
  if (r.Duration <= 0.0f) {
    // An instant tween ends where its last pass ends: a yoyo with an even count is back at the start.
    phase = (yoyo && r.Loops > 0 && r.Loops % 2 == 0) ? 0.0 : 1.0;
  } else {
    int64_t pass = 0;
    double fraction = 1.0;
    if (r.Loops >= 0 && time >= TotalTime(r) - TIME_EPSILON) {
      pass = r.Loops - 1;
    } else {
      const double x = std::max(time, 0.0) / static_cast<double>(r.Duration);
      pass = static_cast<int64_t>(x);  // x >= 0, so truncating is the floor
      fraction = x - static_cast<double>(pass);
    }
    phase = (yoyo && (pass & 1) != 0) ? 1.0 - fraction : fraction;
  }
  WritePhase(r, node, phase);
}

void TweenSystem::WritePhase(TweenRecord& r, Node* node, double phase) {
  WriteShare(r, node, EaseShare(r.Easing, static_cast<float>(phase)));
}

void TweenSystem::WriteShare(TweenRecord& r, Node* node, float share) {
  // The ends are written as given: from + (to - from) * 1 can miss `to` by a rounding step.
  if (share == 1.0f) {
    Write(r, node, r.To);
  } else if (share == 0.0f) {
    Write(r, node, r.From);
  } else {
    Write(r, node, r.From + (r.To - r.From) * share);
  }
}

void TweenSystem::Finish(TweenRecord& r, Node* node) {
  if (r.Kind == TweenKind::Property) {
    ApplyAt(r, node, TotalTime(r));
    CallOnUpdate(r);
  }
  MarkDone(r);  // before the callback: it may kill or complete this very tween
  CallOnComplete(r);
}

void TweenSystem::CallOnComplete(TweenRecord& r) { CallKept(r.OnComplete, r.OnCompleteReplaced); }

void TweenSystem::CallOnUpdate(TweenRecord& r) { CallKept(r.OnUpdate, r.OnUpdateReplaced); }

Vec3 TweenSystem::Read(const TweenRecord& r, const Node* node) const {
  switch (r.Target) {
    case TweenTarget::WorldPosition:
      return node ? node->Position() : Vec3(0.0f);
    case TweenTarget::LocalPosition:
      return node ? node->LocalPosition() : Vec3(0.0f);
    case TweenTarget::LocalX:
      return Vec3(node ? node->LocalPosition().x : 0.0f, 0.0f, 0.0f);
    case TweenTarget::LocalY:
      return Vec3(node ? node->LocalPosition().y : 0.0f, 0.0f, 0.0f);
    case TweenTarget::LocalZ:
      return Vec3(node ? node->LocalPosition().z : 0.0f, 0.0f, 0.0f);
    case TweenTarget::CustomFloat:
      return Vec3(r.Custom.GetFloat ? r.Custom.GetFloat() : 0.0f, 0.0f, 0.0f);
    case TweenTarget::CustomVec3:
      return r.Custom.GetVec3 ? r.Custom.GetVec3() : Vec3(0.0f);
    case TweenTarget::None:
      break;
  }
  return Vec3(0.0f);
}

void TweenSystem::Write(TweenRecord& r, Node* node, Vec3 value) {
  switch (r.Target) {
    case TweenTarget::LocalX:
    case TweenTarget::LocalY:
    case TweenTarget::LocalZ:
    case TweenTarget::CustomFloat:
      WriteCoordinate(r, node, value.x);
      return;
    case TweenTarget::CustomVec3:
      if (r.Custom.SetVec3) r.Custom.SetVec3(value);
      return;
    default:
      break;
  }
  if (node == nullptr) return;
  Vec3 local = node->LocalPosition();
  switch (r.Target) {
    case TweenTarget::WorldPosition:
      node->SetPosition(value);
      return;
    case TweenTarget::LocalPosition:
      node->SetLocalPosition(value);
      return;
    // A single coordinate leaves the other two to whoever else moves the node.
    case TweenTarget::LocalX:
      local.x = value.x;
      break;
    case TweenTarget::LocalY:
      local.y = value.x;
      break;
    case TweenTarget::LocalZ:
      local.z = value.x;
      break;
    case TweenTarget::CustomFloat:
    case TweenTarget::CustomVec3:
    case TweenTarget::None:
      return;
  }
  node->SetLocalPosition(local);
}

void TweenSystem::WriteCoordinate(TweenRecord& r, Node* node, float value) {
  if (r.Target == TweenTarget::CustomFloat) {
    if (r.Custom.SetFloat) r.Custom.SetFloat(value);
    return;
  }
  if (node == nullptr) return;
  // A single coordinate leaves the other two to whoever else moves the node.
  node->SetLocalCoordinate(static_cast<int>(r.Target) - static_cast<int>(TweenTarget::LocalX), value);
}

// [SECTION] sequences

void TweenSystem::AdvanceSequence(uint32_t slot, double dt) {
  double remaining = dt;
  for (int passes = 0;; ++passes) {
    TweenRecord& s = At(slot);
    if (s.Done) return;
    const bool forward = !(s.Loop == LoopType::Yoyo && (s.PassIndex & 1) != 0);
    const double position = std::max(s.PassPosition, 0.0);
    const double room = s.PassLength - position;
    if (remaining < room - TIME_EPSILON) {
      const double to = position + remaining;
      PlayPass(slot, s.PassPosition, to, forward);
      At(slot).PassPosition = to;
      CallOnUpdate(At(slot));
      return;
    }
    PlayPass(slot, s.PassPosition, s.PassLength, forward);
    remaining -= std::max(room, 0.0);
    if (s.Done) return;  // a callback killed it
    ++s.PassIndex;
    if (s.Loops >= 0 && s.PassIndex >= s.Loops) {
      Finish(s, nullptr);
      return;
    }
    if (s.Loop == LoopType::Restart) RewindChildren(slot);
    s.PassPosition = -1.0;
    // An endless sequence of no length, or a stall over very many short passes: stop for this step.
    if ((s.Loops < 0 && s.PassLength <= TIME_EPSILON) || passes >= MAX_PASSES_PER_STEP) {
      PlayPass(slot, -1.0, 0.0, !(s.Loop == LoopType::Yoyo && (s.PassIndex & 1) != 0));
      s.PassPosition = 0.0;
      return;
    }
  }
}

// Plays one pass of the timeline from fromPosition to toPosition (both measured forward through
// the pass; fromPosition < 0: the pass begins now). Backward passes visit the children last first.
void TweenSystem::PlayPass(uint32_t slot, double fromPosition, double toPosition, bool forward) {
  const double length = At(slot).PassLength;
  if (forward) {
    const double p0 = fromPosition;  // below 0 when the pass begins: entries at 0 are due
    const double p1 = toPosition;
    // By index, re-reading the entries: a callback may add to this very sequence.
    for (size_t i = 0; i < At(slot).Entries.size(); ++i) {
      if (At(slot).Done) return;
      const SequenceEntry& entry = At(slot).Entries[i];
      const double start = entry.Start;
      const double end = entry.Start + entry.Span;
      if (entry.Slot == NO_SLOT) {
        if (p0 < start && start <= p1 && entry.Call) {
          // Moved out for the call: the callback may add to this sequence, moving its entries.
          Callback<void()> call = std::move(At(slot).Entries[i].Call);
          call();
          At(slot).Entries[i].Call = std::move(call);
        }
        continue;
      }
      if (p1 < start || p0 >= end) continue;
      const uint32_t child = entry.Slot;
      if (ChildAt(child, std::min(p1, end) - start) && p1 >= end - TIME_EPSILON) {
        CallOnComplete(At(child));
      }
    }
    return;
  }
  const double p0 = fromPosition < 0.0 ? std::numeric_limits<double>::infinity() : length - fromPosition;
  const double p1 = length - toPosition;
  for (size_t i = At(slot).Entries.size(); i-- > 0;) {
    if (At(slot).Done) return;
    const SequenceEntry& entry = At(slot).Entries[i];
    if (entry.Slot == NO_SLOT) continue;
    const double start = entry.Start;
    const double end = entry.Start + entry.Span;
    if (p0 <= start || p1 >= end) continue;
    ChildAt(entry.Slot, std::max(p1, start) - start);
  }
}

// Puts a child at localTime of its own run; false if it is gone (killed, or its owner died).
bool TweenSystem::ChildAt(uint32_t childSlot, double localTime) {
  TweenRecord& c = At(childSlot);
  Node* node = nullptr;
  if (!CheckOwner(c, node)) return false;
  c.Stepped = true;
  if (!c.Started) Begin(c, node);
  c.Elapsed = localTime;
  ApplyAt(c, node, localTime);
  CallOnUpdate(c);
  return !c.Done;
}

void TweenSystem::RewindChildren(uint32_t slot) {
  for (size_t i = At(slot).Entries.size(); i-- > 0;) {
    const uint32_t child = At(slot).Entries[i].Slot;
    if (child == NO_SLOT || !At(child).Started) continue;
    TweenRecord& c = At(child);
    Node* node = nullptr;
    if (!CheckOwner(c, node)) continue;
    c.Elapsed = 0.0;
    ApplyAt(c, node, 0.0);
  }
}

void TweenSystem::CompleteSequence(uint32_t slot) {
  TweenRecord& s = At(slot);
  if (s.Loops < 0) {
    // An endless sequence completes its current pass.
    PlayPass(slot, s.PassPosition, s.PassLength, !(s.Loop == LoopType::Yoyo && (s.PassIndex & 1) != 0));
    if (!s.Done) Finish(s, nullptr);
    return;
  }
  const double left = static_cast<double>(s.Loops - s.PassIndex) * s.PassLength - std::max(s.PassPosition, 0.0) + 1.0;
  AdvanceSequence(slot, left);
  if (!At(slot).Done) Finish(At(slot), nullptr);
}

void TweenSystem::Place(const Sequence& sequence, double atTime, const TweenHandle& tween) {
  TweenRecord* s = Find(sequence._handle);
  TweenRecord* c = Find(tween);
  if (s == nullptr || c == nullptr) return;  // a finished sequence or tween: nothing to place
  assert(s->Kind == TweenKind::Sequence);
  if (c->Kind == TweenKind::Sequence) {
    Log::Error("Sequence: a sequence cannot be placed inside another; place its tweens instead.");
    return;
  }
  if (c->Parent != NO_SLOT || c->Stepped) {
    Log::Error("Sequence: the tween placed is already running or already in a sequence; place a fresh tween.");
    return;
  }
  if (c->Loops < 0) {
    Log::Warning("Sequence: an endless tween placed in a sequence runs one pass; give it a loop count.");
    c->Loops = 1;
  }
  if (c->Kind == TweenKind::Property && c->SpeedBased) {
    Node* node = nullptr;
    if (!c->Owner.IsNull()) node = GetWorld().Resolve(c->Owner);
    c->Duration = ResolveDuration(*c, Read(*c, node));
    c->DurationOrSpeed = c->Duration;
    c->SpeedBased = false;
  } else if (c->Kind == TweenKind::Property) {
    c->Duration = std::max(c->DurationOrSpeed, 0.0f);
  }
  const double at = std::max(atTime, 0.0);
  SequenceEntry entry;
  entry.Slot = tween._slot;
  entry.Start = at + std::max(c->Delay, 0.0f);
  entry.Span = c->Kind == TweenKind::Call ? 0.0 : static_cast<double>(c->Duration) * c->Loops;
  c->Parent = sequence._handle._slot;
  c->DelayLeft = 0.0;
  _sweepDue = true;  // it leaves the top-level walk
  s->Entries.push_back(std::move(entry));
  s->PassLength = std::max(s->PassLength, s->Entries.back().Start + s->Entries.back().Span);
  s->LastAppendAt = at;
}

void TweenSystem::PlaceCallback(const Sequence& sequence, double atTime, Callback<void()> call) {
  TweenRecord* s = Find(sequence._handle);
  if (s == nullptr) return;
  SequenceEntry entry;
  entry.Start = std::max(atTime, 0.0);
  entry.Call = std::move(call);
  s->PassLength = std::max(s->PassLength, entry.Start);
  s->Entries.push_back(std::move(entry));
}

void TweenSystem::AppendInterval(const Sequence& sequence, double seconds) {
  if (TweenRecord* s = Find(sequence._handle)) s->PassLength += std::max(seconds, 0.0);
}

// [SECTION] creation, kill and look-up

uint32_t TweenSystem::Allocate(TweenKind kind, NodeRef owner) {
  uint32_t slot = 0;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = _recordCount++;
    if ((slot >> CHUNK_BITS) >= _chunks.size()) _chunks.push_back(std::make_unique<TweenRecord[]>(CHUNK_SIZE));
  }
  TweenRecord& r = At(slot);
  const uint32_t generation = r.Generation;
  r = TweenRecord{};
  r.Generation = generation;
  r.InUse = true;
  r.Kind = kind;
  r.Owner = owner;
  _pending.push_back({slot, generation});
  return slot;
}

void TweenSystem::Free(uint32_t slot) {
  TweenRecord& r = At(slot);
  if (!r.InUse) return;
  std::vector<SequenceEntry> entries = std::move(r.Entries);
  const uint32_t generation = r.Generation + 1 == 0 ? 1 : r.Generation + 1;
  r = TweenRecord{};
  r.Generation = generation;
  _freeSlots.push_back(slot);
  for (const SequenceEntry& e : entries) {
    if (e.Slot != NO_SLOT) Free(e.Slot);
  }
}

TweenHandle TweenSystem::StartNodeTween(NodeRef node, TweenTarget target, Vec3 end, float duration) {
  assert(target != TweenTarget::CustomFloat && target != TweenTarget::CustomVec3 && target != TweenTarget::None);
  const uint32_t slot = Allocate(TweenKind::Property, node);
  TweenRecord& r = At(slot);
  r.Target = target;
  r.To = end;
  r.DurationOrSpeed = duration;
  return HandleOf(slot);
}

TweenHandle TweenSystem::StartCustom(NodeRef owner, Callback<Vec3()> getter, Callback<void(Vec3)> setter, Vec3 end,
                                     float duration) {
  assert(getter && setter);
  const uint32_t slot = Allocate(TweenKind::Property, owner);
  TweenRecord& r = At(slot);
  r.Target = TweenTarget::CustomVec3;
  r.Custom.GetVec3 = std::move(getter);
  r.Custom.SetVec3 = std::move(setter);
  r.To = end;
  r.DurationOrSpeed = duration;
  return HandleOf(slot);
}

TweenHandle TweenSystem::StartCustom(NodeRef owner, Callback<float()> getter, Callback<void(float)> setter, float end,
                                     float duration) {
  assert(getter && setter);
  const uint32_t slot = Allocate(TweenKind::Property, owner);
  TweenRecord& r = At(slot);
  r.Target = TweenTarget::CustomFloat;
  r.Custom.GetFloat = std::move(getter);
  r.Custom.SetFloat = std::move(setter);
  r.To = Vec3(end, 0.0f, 0.0f);
  r.DurationOrSpeed = duration;
  return HandleOf(slot);
}

TweenHandle TweenSystem::StartDelayedCall(NodeRef owner, float delay, Callback<void()> call) {
  const uint32_t slot = Allocate(TweenKind::Call, owner);
  TweenRecord& r = At(slot);
  r.Delay = std::max(delay, 0.0f);
  r.DelayLeft = r.Delay;
  r.OnComplete = std::move(call);
  return HandleOf(slot);
}

Sequence TweenSystem::StartSequence(NodeRef owner) { return Sequence(HandleOf(Allocate(TweenKind::Sequence, owner))); }

void TweenSystem::KillAll(NodeRef owner, bool complete) {
  for (uint32_t slot = 0; slot < _recordCount; ++slot) {
    const TweenRecord& r = At(slot);
    if (r.InUse && !r.Done && r.Owner == owner) Kill(HandleOf(slot), complete);
  }
}

size_t TweenSystem::ActiveCount() const {
  size_t count = 0;
  for (uint32_t slot = 0; slot < _recordCount; ++slot) {
    const TweenRecord& r = At(slot);
    count += (r.InUse && !r.Done) ? 1 : 0;
  }
  return count;
}

void TweenSystem::Kill(const TweenHandle& handle, bool complete) {
  TweenRecord* r = Find(handle);
  if (r == nullptr || r->Done) return;
  if (!complete) {
    MarkDone(*r);
    return;
  }
  Complete(handle._slot);
}

void TweenSystem::Complete(uint32_t slot) {
  TweenRecord& r = At(slot);
  Node* node = nullptr;
  if (!CheckOwner(r, node)) return;
  r.Stepped = true;
  if (!r.Started) {
    r.DelayLeft = 0.0;
    Begin(r, node);
  }
  if (r.Kind == TweenKind::Sequence) {
    CompleteSequence(slot);
    return;
  }
  if (r.Kind == TweenKind::Property && r.Loops < 0) {
    // Endless: it ends where its current pass ends (a backward yoyo pass at the start value).
    const double pass = r.Duration > 0.0f ? std::floor(r.Elapsed / static_cast<double>(r.Duration)) : 0.0;
    const bool backward = r.Loop == LoopType::Yoyo && std::fmod(pass, 2.0) != 0.0;
    WritePhase(r, node, backward ? 0.0 : 1.0);
    CallOnUpdate(r);
    MarkDone(r);
    CallOnComplete(r);
    return;
  }
  Finish(r, node);
}

TweenRecord* TweenSystem::Find(const TweenHandle& handle) {
  if (handle._system != this || handle._slot >= _recordCount) return nullptr;
  TweenRecord& r = At(handle._slot);
  return r.InUse && r.Generation == handle._generation ? &r : nullptr;
}

const TweenRecord* TweenSystem::Find(const TweenHandle& handle) const {
  return const_cast<TweenSystem*>(this)->Find(handle);
}

double TweenSystem::PassLength(const Sequence& sequence) const {
  const TweenRecord* s = Find(sequence._handle);
  return s ? s->PassLength : 0.0;
}

double TweenSystem::LastPlacedAt(const Sequence& sequence) const {
  const TweenRecord* s = Find(sequence._handle);
  return s ? s->LastAppendAt : 0.0;
}

}  // namespace quiver
