#pragma once
// TweenSystem: every tween, sequence and delayed call of one World, stepped once per frame in the
// tween step (after tasks, before LateUpdate). Game code normally goes through the Tween facade
// (Tween.h); the system is there for owner-less tweens, counts and whole-owner kills.
//
// Rules it keeps:
// - Each one is linked to an owner node and dies with it (the node destroyed or being destroyed):
//   it is dropped without completing and never touches the node, nor calls its getter or setter,
//   again. A getter / setter may therefore capture pointers into the owner's components.
// - A tween created before the tween step of a frame is advanced by that frame's delta; one created
//   during the step (in a callback) first runs in the next frame.
// - Callbacks (OnComplete, OnUpdate, sequence callbacks, delayed calls) may start and kill tweens,
//   themselves included: additions are queued and kills only mark, the lists being walked never
//   change under the walk.
// - "From where it stands": the start value is read when the tween starts running, after its delay.
// - An inactive owner does not pause its tweens (hidden arrows wiggle on); only its death ends them.
// - Game time by default (World Time::DeltaTime); real time on request (Time::UnscaledDeltaTime).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/WorldSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

namespace quiver {

class TweenSystem : public WorldSystem {
 public:
  explicit TweenSystem(World& world) : WorldSystem(world) {}

  void TweenStep() override;

  // -- creation (owner may be a null NodeRef: the tween then lives until it ends or is killed) --
  // A tween of a node's placement (target WorldPosition, LocalPosition, LocalX/Y/Z; for the single
  // coordinates the end value is in end.x).
  TweenHandle StartNodeTween(NodeRef node, TweenTarget target, Vec3 end, float duration);
  TweenHandle StartCustom(NodeRef owner, Callback<Vec3()> getter, Callback<void(Vec3)> setter, Vec3 end,
                          float duration);
  TweenHandle StartCustom(NodeRef owner, Callback<float()> getter, Callback<void(float)> setter, float end,
                          float duration);
  TweenHandle StartDelayedCall(NodeRef owner, float delay, Callback<void()> call);
  Sequence StartSequence(NodeRef owner);

  // Kills every tween, sequence and delayed call whose owner is this node.
  void KillAll(NodeRef owner, bool complete = false);

  // Tweens, sequences and delayed calls still to run (those inside sequences included).
  [[nodiscard]] size_t ActiveCount() const;

 private:
  friend class TweenHandle;
  friend class Sequence;

  [[nodiscard]] TweenRecord* Find(const TweenHandle& handle);
  [[nodiscard]] const TweenRecord* Find(const TweenHandle& handle) const;
  [[nodiscard]] double PassLength(const Sequence& sequence) const;
  [[nodiscard]] double LastPlacedAt(const Sequence& sequence) const;
  [[nodiscard]] TweenHandle HandleOf(uint32_t slot) { return {this, slot, At(slot).Generation}; }
  [[nodiscard]] TweenRecord& At(uint32_t slot) { return _chunks[slot >> CHUNK_BITS][slot & (CHUNK_SIZE - 1)]; }
  [[nodiscard]] const TweenRecord& At(uint32_t slot) const {
    return _chunks[slot >> CHUNK_BITS][slot & (CHUNK_SIZE - 1)];
  }
  uint32_t Allocate(TweenKind kind, NodeRef owner);
  void Free(uint32_t slot);
  void Sweep();

  // owner: false when the owner has died (the record is then marked done); node: the owner or null.
  bool CheckOwner(TweenRecord& r, Node*& node);
  [[nodiscard]] bool OwnerAlive(const TweenRecord& r) const;
  void MarkDone(TweenRecord& r);
  // The step of a record OnCoordinate: every frame of a wiggle goes through here only.
  void StepCoordinate(TweenRecord& r, double dt);
  // Its rare turns, out of line: the OnUpdate just after a write (updated), the end of its run
  // (node), or its owner's death (no node).
  [[gnu::noinline]] void LeaveCoordinate(TweenRecord& r, Node* node, bool updated = false);
  void Advance(uint32_t slot, double dt);
  void Begin(TweenRecord& r, Node* node);
  void ApplyAt(TweenRecord& r, Node* node, double time);
  void WritePhase(TweenRecord& r, Node* node, double phase);
  void WriteShare(TweenRecord& r, Node* node, float share);
  void Finish(TweenRecord& r, Node* node);
  void CallOnComplete(TweenRecord& r);
  void CallOnUpdate(TweenRecord& r);
  [[nodiscard]] Vec3 Read(const TweenRecord& r, const Node* node) const;
  void Write(TweenRecord& r, Node* node, Vec3 value);
  // The single-value targets: one local coordinate of the node, or a float setter.
  void WriteCoordinate(TweenRecord& r, Node* node, float value);
  [[nodiscard]] float ResolveDuration(const TweenRecord& r, Vec3 from) const;

  // -- sequences --
  void AdvanceSequence(uint32_t slot, double dt);
  void PlayPass(uint32_t slot, double fromPosition, double toPosition, bool forward);
  void RewindChildren(uint32_t slot);
  void CompleteSequence(uint32_t slot);
  bool ChildAt(uint32_t childSlot, double localTime);
  void Place(const Sequence& sequence, double atTime, const TweenHandle& tween);
  void PlaceCallback(const Sequence& sequence, double atTime, Callback<void()> call);
  void AppendInterval(const Sequence& sequence, double seconds);

  void Kill(const TweenHandle& handle, bool complete);
  void Complete(uint32_t slot);

  // Records live in fixed chunks so that they keep their address while callbacks add more.
  static constexpr uint32_t CHUNK_BITS = 6;
  static constexpr uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;
  std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
  uint32_t _recordCount = 0;
  std::vector<uint32_t> _freeSlots;
  std::vector<uint32_t> _active;  // top-level, in start order; walked by the tween step
  struct Pending {
    uint32_t Slot;
    uint32_t Generation;
  };
  std::vector<Pending> _pending;  // created since the last walk began
  // Something was killed, finished or placed in a sequence since the last sweep: _active may hold
  // slots to drop. Frames in which every tween runs on skip the sweep.
  bool _sweepDue = false;
};

}  // namespace quiver
