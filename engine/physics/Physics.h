#pragma once
// Physics: the trigger step of the frame (World::Frame step 3, before any Update).
//
// Each step, every trigger volume reports each plain shape (IsTrigger false) that touches it:
//
//   OnTriggerEnter(other)   the pair touches now and did not at the last step
//   OnTriggerStay(other)    the pair touched at the last step and still does
//   OnTriggerExit(other)    the pair touched at the last step and no longer does, or one of the two
//                           shapes stopped taking part (disabled, or its node deactivated)
//
// once per pair and step, to every component on the trigger's node with the plain shape as
// `other`, then to every component on the plain shape's node with the trigger as `other`. A
// component hears them while it is enabled and its node is active; a side whose node went inactive
// hears no exit, the other side does.
//
// Rules the game can rely on:
// - No tunnelling: a shape is tested along its straight motion since the last step (relative to the
//   trigger's own motion), so a fast arrow cannot skip a thin gate between two frames. A jump longer
//   than MaxSweepDistance, or one announced with ForgetMotion, is a teleport: tested where it lands.
// - Notifications come after the whole step is measured, in a fixed order (triggers, then shapes,
//   in the order they first woke). Handlers may destroy, deactivate, disable or move anything:
//   before each notification both shapes are checked to be alive, and an enter whose shapes stopped
//   taking part before it was heard is dropped (no exit follows it). Movement counts next step.
// - A destroyed shape leaves silently: its pairs end without an exit, since there is no shape left
//   to name. A shape created or woken during a step joins at the next one.
//
// Broad phase: every shape's bounds are swept along its motion. Only a trigger that meets the
// bounds of all the plain shapes together can touch one, and only a plain shape that meets the
// bounds of those triggers together; on a ride that leaves the gate or enemy the swarm is passing,
// or none. A few such triggers are each checked against every plain shape left; many of both go
// through a sort and sweep along the axis on which they are most spread out. Either way a pair
// goes to the exact test only when its bounds meet on all three axes, and the pairs found are put
// in their fixed order (trigger, then shape, by when they first woke), so the way they were found
// never shows.
//
// Between steps: a shape whose node's world placement (Node::WorldStamp) and own numbers
// (Collider::Params) are unchanged keeps its world shape and bounds, and while the world's
// structure (World::StructureStamp) and the registered shapes stay the same, every shape still
// takes part or not as it did. A moved shape of the same class and own numbers as the one made
// before it, on a node that turns and scales the same (the arrows of a swarm), is made with that
// one's help (Collider::WorldShapeLike).

#include <cstdint>
#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/physics/Collider.h"
#include "engine/scene/WorldSystem.h"

namespace quiver {

class Physics : public WorldSystem {
 public:
  explicit Physics(World& world) : WorldSystem(world) {}

  // A shape that moves farther than this in one step is taken to have jumped there.
  float MaxSweepDistance = 20.0f;

  // The shapes at or below root are tested where they stand at the next step, not along the way
  // from where they were (call after moving them onto another track).
  void ForgetMotion(const Node& root);

  // -- queries (tests, tools) --
  [[nodiscard]] bool AreTouching(const Collider& trigger, const Collider& other) const;
  // The shape in world space as the last step tested it; null if it took no part.
  [[nodiscard]] const ColliderShape* TestedShape(const Collider& shape) const;
  [[nodiscard]] int TouchingPairCount() const { return static_cast<int>(_touching.size()); }
  [[nodiscard]] int ShapeCount() const { return static_cast<int>(_entries.size() - _free.size() - 1); }

  // -- hooks --
  void PhysicsStep() override;
  void OnNodeDestroyed(Node& node) override;

  // -- registration, by the shapes themselves --
  void Register(Collider& shape);
  void Unregister(Collider& shape);

 private:
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Entry {
    Collider* Shape = nullptr;  // null: free slot
    uint32_t Serial = 0;        // never reused: orders notifications and tells pairs from stale ones
    bool TookPart = false;      // took part in the last step
    bool Jumped = false;        // ForgetMotion since the last step
    Vec3 LastCenter{0.0f};
    // what Now was made from
    bool HasShape = false;
    uint32_t WorldStamp = 0;
    ColliderParams Params{};
    // this step
    ColliderShape Now;
    Vec3 Motion{0.0f};
  };
  // What the broad phase reads of each shape, in an array of its own beside the entries (same
  // slots): a few hundred of them stay in the nearest cache while they are gone through.
  struct Box {
    Vec3 Min{0.0f}, Max{0.0f};  // bounds swept along this step's motion
    bool Takes = false;         // takes part in this step
    bool Trigger = false;       // its IsTrigger, read with the rest of it
  };
  struct Pair {
    uint32_t TriggerSerial = 0, OtherSerial = 0;
    uint32_t TriggerSlot = 0, OtherSlot = 0;
    [[nodiscard]] uint64_t Key() const { return (uint64_t{TriggerSerial} << 32) | OtherSerial; }
  };
  struct Event {
    Pair Shapes;
    EventKind Kind = EventKind::Enter;
  };
  struct Proxy {
    float Min = 0.0f;  // its bounds' low end along the sweep's axis
    uint32_t Slot = 0;
    bool Trigger = false;
  };

  void RefreshShapes();
  void FindTouchingPairs();
  void SweepNearShapes();
  void TestPair(uint32_t triggerSlot, uint32_t otherSlot);  // adds the pair to _found if they touch
  [[nodiscard]] bool Touch(const Entry& trigger, const Entry& other) const;
  void CollectEvents();
  void Deliver();
  void Notify(Collider& listenerShape, Collider& other, EventKind kind, const Pair& pair);
  [[nodiscard]] static uint8_t StepOf(EventKind kind);
  // Whether a component on the node declares the step (see Component::TriggerSteps).
  [[nodiscard]] static bool AnyListens(const Node& node, EventKind kind);
  [[nodiscard]] Collider* Live(uint32_t slot, uint32_t serial) const;
  void ForgetPair(const Pair& pair);

  std::vector<Entry> _entries = std::vector<Entry>(1);  // slot 0 stays empty
  std::vector<Box> _boxes = std::vector<Box>(1);
  std::vector<uint32_t> _free;
  uint32_t _nextSerial = 1;
  // what the boxes' Takes were worked out from
  uint64_t _takesStamp = 0;
  bool _shapesChanged = true;

  std::vector<Pair> _touching;  // as of the last step, sorted by Key
  std::vector<Pair> _found;     // this step
  std::vector<Event> _events;
  // this step's broad phase
  std::vector<uint32_t> _triggerSlots;  // of the triggers taking part
  Vec3 _othersMin{0.0f}, _othersMax{0.0f};  // the bounds of all the plain shapes taking part
  bool _anyOther = false;
  std::vector<uint32_t> _nearTriggers, _nearOthers;
  std::vector<Proxy> _proxies;
  std::vector<uint32_t> _openTriggers, _openOthers;
};

}  // namespace quiver
