#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/physics/ConvexOverlap.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

// [SECTION] registration

void Physics::Register(Collider& shape) {
  if (shape._slot != 0) return;
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = static_cast<uint32_t>(_entries.size());
    _entries.emplace_back();
    _boxes.emplace_back();
  }
  Entry& e = _entries[slot];
  e = Entry{};
  e.Shape = &shape;
  e.Serial = _nextSerial++;
  _boxes[slot] = Box{};
  shape._slot = slot;
  _shapesChanged = true;
}

void Physics::Unregister(Collider& shape) {
  const uint32_t slot = shape._slot;
  if (slot == 0 || slot >= _entries.size() || _entries[slot].Shape != &shape) return;
  // Pairs naming this slot go stale (the serial no longer matches) and end silently.
  _entries[slot] = Entry{};
  _boxes[slot] = Box{};
  _free.push_back(slot);
  shape._slot = 0;
  _shapesChanged = true;
}

void Physics::OnNodeDestroyed(Node& node) {
  // OnDestroy has normally unregistered the node's shapes already; this catches any that did not
  // wake through it, so no entry ever outlives its shape.
  for (const auto& component : node.Components()) {
    if (Collider* shape = ComponentCast<Collider>(component.get())) Unregister(*shape);
  }
}

void Physics::ForgetMotion(const Node& root) {
  root.ForEachComponentInChildren<Collider>(true, [&](Collider& shape) {
    if (shape._slot != 0) _entries[shape._slot].Jumped = true;
  });
}

Collider* Physics::Live(uint32_t slot, uint32_t serial) const {
  if (slot >= _entries.size()) return nullptr;
  const Entry& e = _entries[slot];
  return e.Serial == serial ? e.Shape : nullptr;
}

bool Physics::AreTouching(const Collider& trigger, const Collider& other) const {
  if (trigger._slot == 0 || other._slot == 0) return false;
  Pair probe;
  probe.TriggerSerial = _entries[trigger._slot].Serial;
  probe.OtherSerial = _entries[other._slot].Serial;
  return std::binary_search(_touching.begin(), _touching.end(), probe,
                            [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); });
}

const ColliderShape* Physics::TestedShape(const Collider& shape) const {
  if (shape._slot == 0 || !_entries[shape._slot].TookPart) return nullptr;
  return &_entries[shape._slot].Now;
}

// [SECTION] the step

void Physics::PhysicsStep() {
  RefreshShapes();
  FindTouchingPairs();
  CollectEvents();
  Deliver();
}

void Physics::RefreshShapes() {
  const float maxJump2 = MaxSweepDistance * MaxSweepDistance;
  // Whether a shape takes part changes only with the world's structure (enabling, activating,
  // destroying and re-parenting all move its stamp) or with the shapes registered.
  const uint64_t structure = GetWorld().StructureStamp();
  const bool recheck = _shapesChanged || structure != _takesStamp;
  _shapesChanged = false;
  _takesStamp = structure;
  _triggerSlots.clear();
  _anyOther = false;
  // The last shape made afresh this step, and what it was made from.
  struct Made {
    uint32_t Slot = 0;
    const ComponentType* Type = nullptr;
    ColliderParams Params{};
    std::array<float, 12> Turn{};  // the first three columns of its node's world placement
  } like;
  for (size_t slot = 1; slot < _entries.size(); ++slot) {
    Entry& e = _entries[slot];
    Box& box = _boxes[slot];
    if (recheck) box.Takes = e.Shape != nullptr && e.Shape->TakesPart();
    if (!box.Takes) {
      e.TookPart = false;
      continue;
    }
    box.Trigger = e.Shape->IsTrigger;
    // An unmoved, unchanged shape gives the same world shape: keep it.
    const uint32_t stamp = e.Shape->GetNode().WorldStamp();
    const ColliderParams params = e.Shape->Params();
    const bool same = e.HasShape && stamp == e.WorldStamp && params == e.Params;
    if (!same) {
      // The arrows of a swarm turn and scale alike: the first made this step lends the rest what
      // depends on that alone.
      const Mat4& placement = e.Shape->GetNode().LocalToWorld();
      const float* turn = &placement[0][0];
      if (like.Slot != 0 && e.Shape->Type() == like.Type &&
          std::memcmp(params.data(), like.Params.data(), sizeof(params)) == 0 &&
          std::memcmp(turn, like.Turn.data(), sizeof(like.Turn)) == 0) {
        e.Shape->WorldShapeLike(_entries[like.Slot].Now, placement, e.Now);
      } else {
        // Made in place rather than made and copied over: most shapes (the swarm's) move every step.
        static_assert(std::is_trivially_destructible_v<ColliderShape>);
        ::new (static_cast<void*>(&e.Now)) ColliderShape(e.Shape->WorldShape());
        like.Slot = static_cast<uint32_t>(slot);
        like.Type = e.Shape->Type();
        like.Params = params;
        std::memcpy(like.Turn.data(), turn, sizeof(like.Turn));
      }
      e.HasShape = true;
      e.WorldStamp = stamp;
      e.Params = params;
    }
    const bool stillLastStep = same && e.TookPart && e.Motion == Vec3(0.0f);  // bounds as they were
    e.Motion = e.TookPart && !e.Jumped ? e.Now.Center - e.LastCenter : Vec3(0.0f);
    if (glm::dot(e.Motion, e.Motion) > maxJump2) e.Motion = Vec3(0.0f);
    e.TookPart = true;
    e.Jumped = false;
    e.LastCenter = e.Now.Center;
    if (!stillLastStep || e.Motion != Vec3(0.0f)) {
      e.Now.Bounds(box.Min, box.Max);
      box.Min = glm::min(box.Min, box.Min - e.Motion);
      box.Max = glm::max(box.Max, box.Max - e.Motion);
    }
    // What the broad phase starts from, gathered while the box is at hand.
    if (box.Trigger) {
      _triggerSlots.push_back(static_cast<uint32_t>(slot));
    } else {
      _othersMin = _anyOther ? glm::min(_othersMin, box.Min) : box.Min;
      _othersMax = _anyOther ? glm::max(_othersMax, box.Max) : box.Max;
      _anyOther = true;
    }
  }
}

namespace {

// Whether two boxes meet, faces touching included.
bool BoxesMeet(Vec3 aMin, Vec3 aMax, Vec3 bMin, Vec3 bMax) {
  return !(aMax.x < bMin.x || bMax.x < aMin.x || aMax.y < bMin.y || bMax.y < aMin.y || aMax.z < bMin.z ||
           bMax.z < aMin.z);
}

}  // namespace

void Physics::FindTouchingPairs() {
  _found.clear();

  // Only a trigger that meets the bounds of all the plain shapes together can touch one of them, and
  // only a plain shape that meets the bounds of those triggers together: on a ride that leaves the
  // gate or enemy the swarm is passing (or none) and the arrows near it.
  if (!_anyOther) return;
  _nearTriggers.clear();
  Vec3 triggersMin{0.0f}, triggersMax{0.0f};
  for (const uint32_t slot : _triggerSlots) {
    const Box& b = _boxes[slot];
    if (!BoxesMeet(b.Min, b.Max, _othersMin, _othersMax)) continue;
    triggersMin = _nearTriggers.empty() ? b.Min : glm::min(triggersMin, b.Min);
    triggersMax = _nearTriggers.empty() ? b.Max : glm::max(triggersMax, b.Max);
    _nearTriggers.push_back(slot);
  }
  if (_nearTriggers.empty()) return;
  _nearOthers.clear();
  for (size_t slot = 1; slot < _boxes.size(); ++slot) {
    const Box& b = _boxes[slot];
    if (b.Takes && !b.Trigger && BoxesMeet(b.Min, b.Max, triggersMin, triggersMax)) {
      _nearOthers.push_back(static_cast<uint32_t>(slot));
    }
  }

  // A few triggers (the usual case) are each checked against every plain shape left; many of both
  // go through a sort and sweep instead, whose cost grows with the pairs actually near each other.
  const size_t triggers = _nearTriggers.size(), others = _nearOthers.size();
  if (triggers * others <= 16 * (triggers + others)) {
    for (const uint32_t t : _nearTriggers) {
      const Box& tb = _boxes[t];
      for (const uint32_t o : _nearOthers) {
        const Box& ob = _boxes[o];
        if (BoxesMeet(tb.Min, tb.Max, ob.Min, ob.Max)) TestPair(t, o);
      }
    }
  } else {
    SweepNearShapes();
  }
  const auto less = [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); };
  if (!std::is_sorted(_found.begin(), _found.end(), less)) std::sort(_found.begin(), _found.end(), less);
}

void Physics::SweepNearShapes() {
  // Along the world axis on which the shapes spread the most.
  Vec3 sum{0.0f}, sumSquares{0.0f};
  _proxies.clear();
  for (const std::vector<uint32_t>* list : {&_nearTriggers, &_nearOthers}) {
    for (const uint32_t slot : *list) {
      const Box& b = _boxes[slot];
      const Vec3 c = (b.Min + b.Max) * 0.5f;
      sum += c;
      sumSquares += c * c;
      _proxies.push_back({0.0f, slot, b.Trigger});
    }
  }
  const float count = static_cast<float>(_proxies.size());
  const Vec3 mean = sum / count;
  const Vec3 spread = sumSquares / count - mean * mean;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  for (Proxy& p : _proxies) p.Min = _boxes[p.Slot].Min[axis];
  std::sort(_proxies.begin(), _proxies.end(),
            [](const Proxy& x, const Proxy& y) { return x.Min < y.Min || (x.Min == y.Min && x.Slot < y.Slot); });

  // One pass keeps the triggers and the plain shapes whose bounds are open at the current position
  // and pairs each new entry with the open ones of the other kind.
  _openTriggers.clear();
  _openOthers.clear();
  for (const Proxy& p : _proxies) {
    std::vector<uint32_t>& opposite = p.Trigger ? _openOthers : _openTriggers;
    const Box& pb = _boxes[p.Slot];
    for (size_t i = 0; i < opposite.size();) {
      const uint32_t q = opposite[i];
      const Box& qb = _boxes[q];
      if (qb.Max[axis] < p.Min) {  // closed behind the sweep for good
        opposite[i] = opposite.back();
        opposite.pop_back();
        continue;
      }
      ++i;
      if (BoxesMeet(pb.Min, pb.Max, qb.Min, qb.Max)) TestPair(p.Trigger ? p.Slot : q, p.Trigger ? q : p.Slot);
    }
    (p.Trigger ? _openTriggers : _openOthers).push_back(p.Slot);
  }
}

void Physics::TestPair(uint32_t triggerSlot, uint32_t otherSlot) {
  const Entry& trigger = _entries[triggerSlot];
  const Entry& other = _entries[otherSlot];
  if (&trigger.Shape->GetNode() == &other.Shape->GetNode()) return;
  if (!Touch(trigger, other)) return;
  Pair pair;
  pair.TriggerSerial = trigger.Serial;
  pair.OtherSerial = other.Serial;
  pair.TriggerSlot = triggerSlot;
  pair.OtherSlot = otherSlot;
  _found.push_back(pair);
}

bool Physics::Touch(const Entry& trigger, const Entry& other) const {
  // The plain shape is swept over its motion relative to the trigger, which stands where it is
  // now: the two met during the step exactly when that swept hull meets the trigger.
  const Vec3 relative = other.Motion - trigger.Motion;
  Vec3 swept[16];
  int n = other.Now.Count;
  for (int i = 0; i < n; ++i) swept[i] = other.Now.Points[static_cast<size_t>(i)];
  if (glm::dot(relative, relative) > 1e-12f) {
    for (int i = 0; i < other.Now.Count; ++i) swept[n++] = other.Now.Points[static_cast<size_t>(i)] - relative;
  }
  return HullsWithin(PointHull{swept, n}, PointHull{trigger.Now.Points.data(), trigger.Now.Count},
                     trigger.Now.Radius + other.Now.Radius);
}

void Physics::CollectEvents() {
  _events.clear();
  const auto less = [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); };
  size_t i = 0, j = 0;
  while (i < _touching.size() || j < _found.size()) {
    if (j == _found.size() || (i < _touching.size() && less(_touching[i], _found[j]))) {
      const Pair& old = _touching[i++];
      // A pair whose shape was destroyed ends silently; one that stopped taking part exits.
      if (Live(old.TriggerSlot, old.TriggerSerial) && Live(old.OtherSlot, old.OtherSerial)) {
        _events.push_back({old, EventKind::Exit});
      }
    } else if (i == _touching.size() || less(_found[j], _touching[i])) {
      _events.push_back({_found[j++], EventKind::Enter});
    } else {
      _events.push_back({_found[j++], EventKind::Stay});
      ++i;
    }
  }
  _touching.swap(_found);
}

void Physics::ForgetPair(const Pair& pair) {
  auto it = std::lower_bound(_touching.begin(), _touching.end(), pair,
                             [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); });
  if (it != _touching.end() && it->Key() == pair.Key()) _touching.erase(it);
}

void Physics::Deliver() {
  // Handlers may register shapes (growing _entries) but never run another step, so the event list
  // stays put; everything else is looked up afresh by slot and serial before each notification.
  for (size_t i = 0; i < _events.size(); ++i) {
    const Event event = _events[i];
    const Pair& pair = event.Shapes;
    Collider* trigger = Live(pair.TriggerSlot, pair.TriggerSerial);
    Collider* other = Live(pair.OtherSlot, pair.OtherSerial);
    if (!trigger || !other) continue;
    // A stay or an exit that no class on either node declares would change nothing: passed by (an
    // enter is still checked below, since an unheard one of shapes switched off ends its pair).
    if (event.Kind != EventKind::Enter && !AnyListens(trigger->GetNode(), event.Kind) &&
        !AnyListens(other->GetNode(), event.Kind)) {
      continue;
    }
    if (event.Kind != EventKind::Exit && (!trigger->TakesPart() || !other->TakesPart())) {
      // Switched off by an earlier handler of this step: an enter nobody heard is dropped with its
      // pair; a stay is skipped and the pair exits at the next step.
      if (event.Kind == EventKind::Enter) ForgetPair(pair);
      continue;
    }
    Notify(*trigger, *other, event.Kind, pair);
    // The trigger's handlers may have switched either shape off: the shape's side then hears
    // no enter or stay of it.
    trigger = Live(pair.TriggerSlot, pair.TriggerSerial);
    other = Live(pair.OtherSlot, pair.OtherSerial);
    if (!trigger || !other) continue;
    if (event.Kind != EventKind::Exit && (!trigger->TakesPart() || !other->TakesPart())) continue;
    Notify(*other, *trigger, event.Kind, pair);
  }
}

uint8_t Physics::StepOf(EventKind kind) {
  return kind == EventKind::Enter  ? Component::TRIGGER_ENTER
         : kind == EventKind::Stay ? Component::TRIGGER_STAY
                                   : Component::TRIGGER_EXIT;
}

bool Physics::AnyListens(const Node& node, EventKind kind) {
  const uint8_t step = StepOf(kind);
  for (const auto& component : node.Components()) {
    if ((component->TriggerSteps() & step) != 0) return true;
  }
  return false;
}

void Physics::Notify(Collider& listenerShape, Collider& other, EventKind kind, const Pair& pair) {
  Node& node = listenerShape.GetNode();
  // Components added by a handler hear from the next notification on.
  const size_t count = node.Components().size();
  const uint8_t step = StepOf(kind);
  for (size_t c = 0; c < count && c < node.Components().size(); ++c) {
    // A class without this step would do nothing: passed by without a call (nor the checks below,
    // which only read).
    if ((node.Components()[c]->TriggerSteps() & step) == 0) continue;
    // A handler may have destroyed either shape outright; stop rather than name a dead one.
    if (!Live(pair.TriggerSlot, pair.TriggerSerial) || !Live(pair.OtherSlot, pair.OtherSerial)) return;
    if (node.IsDestroying()) return;
    Component& listener = *node.Components()[c];
    if (!listener.IsAwake() || !listener.IsActiveAndEnabled()) continue;
    switch (kind) {
      case EventKind::Enter:
        listener.OnTriggerEnter(other);
        break;
      case EventKind::Stay:
        listener.OnTriggerStay(other);
        break;
      case EventKind::Exit:
        listener.OnTriggerExit(other);
        break;
    }
  }
}

}  // namespace quiver
