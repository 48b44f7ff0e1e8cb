#include "engine/physics/Physics.h"

#include <algorithm>
#include <cassert>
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
  _boxes[slot].Serial = e.Serial;
  shape._slot = slot;
}

void Physics::Unregister(Collider& shape) {
  const uint32_t slot = shape._slot;
  if (slot == 0 || slot >= _entries.size() || _entries[slot].Shape != &shape) return;
  // Pairs naming this slot go stale (the serial no longer matches) and end silently.
  _entries[slot] = Entry{};
  _boxes[slot] = Box{};
  _free.push_back(slot);
  shape._slot = 0;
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

// [SECTION] the step

void Physics::PhysicsStep() {
  RefreshShapes();
  FindTouchingPairs();
  CollectEvents();
  Deliver();
}

void Physics::RefreshShapes() {
  const float maxJump2 = MaxSweepDistance * MaxSweepDistance;
  for (size_t slot = 1; slot < _entries.size(); ++slot) {
    Entry& e = _entries[slot];
    Box& box = _boxes[slot];
    box.Takes = e.Shape != nullptr && e.Shape->TakesPart();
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
      // Made in place rather than made and copied over: most shapes (the swarm's) move every step.
      static_assert(std::is_trivially_destructible_v<ColliderShape>);
      ::new (static_cast<void*>(&e.Now)) ColliderShape(e.Shape->WorldShape());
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
    if (stillLastStep && e.Motion == Vec3(0.0f)) continue;

    e.Now.Bounds(box.Min, box.Max);
    box.Min = glm::min(box.Min, box.Min - e.Motion);
    box.Max = glm::max(box.Max, box.Max - e.Motion);
  }
}

bool Physics::ListShapes(int axis) {
  // Keep the shapes still taking part in last step's order, then add the ones new to the list.
  ++_step;
  size_t kept = 0;
  for (const Proxy& p : _proxies) {
    Box& b = _boxes[p.Slot];
    if (!b.Takes || b.Serial != p.Serial || b.ListedAt == _step) continue;
    b.ListedAt = _step;
    _proxies[kept++] = p;
  }
  _proxies.resize(kept);
  for (size_t slot = 1; slot < _boxes.size(); ++slot) {
    Box& b = _boxes[slot];
    if (!b.Takes || b.ListedAt == _step) continue;
    b.ListedAt = _step;
    _proxies.push_back({0.0f, 0.0f, static_cast<uint32_t>(slot), b.Serial, false});
  }
  bool anyTrigger = false, anyOther = false;
  for (Proxy& p : _proxies) {
    const Box& b = _boxes[p.Slot];
    p.Min = b.Min[axis];
    p.Max = b.Max[axis];
    p.Trigger = b.Trigger;
    (p.Trigger ? anyTrigger : anyOther) = true;
  }
  const auto before = [](const Proxy& x, const Proxy& y) {
    return x.Min < y.Min || (x.Min == y.Min && x.Slot < y.Slot);
  };
  if (axis != _sortAxis) {
    std::sort(_proxies.begin(), _proxies.end(), before);
    _sortAxis = axis;
  } else {
    for (size_t i = 1; i < _proxies.size(); ++i) {
      if (!before(_proxies[i], _proxies[i - 1])) continue;
      const Proxy moving = _proxies[i];
      size_t j = i;
      for (; j > 0 && before(moving, _proxies[j - 1]); --j) _proxies[j] = _proxies[j - 1];
      _proxies[j] = moving;
    }
  }
  return anyTrigger && anyOther;
}

void Physics::FindTouchingPairs() {
  _found.clear();

  // Sweep along the axis on which the shapes spread the most.
  Vec3 sum{0.0f}, sumSquares{0.0f};
  int count = 0;
  for (size_t slot = 1; slot < _boxes.size(); ++slot) {
    const Box& b = _boxes[slot];
    if (!b.Takes) continue;
    const Vec3 c = (b.Min + b.Max) * 0.5f;
    sum += c;
    sumSquares += c * c;
    ++count;
  }
  if (count < 2) return;
  const Vec3 mean = sum / static_cast<float>(count);
  const Vec3 spread = sumSquares / static_cast<float>(count) - mean * mean;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);

  if (!ListShapes(axis)) return;

  const int axisB = (axis + 1) % 3, axisC = (axis + 2) % 3;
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
      if (qb.Max[axisB] < pb.Min[axisB] || pb.Max[axisB] < qb.Min[axisB]) continue;
      if (qb.Max[axisC] < pb.Min[axisC] || pb.Max[axisC] < qb.Min[axisC]) continue;
      const Entry& pe = _entries[p.Slot];
      const Entry& qe = _entries[q];
      const Entry& trigger = p.Trigger ? pe : qe;
      const Entry& other = p.Trigger ? qe : pe;
      if (&trigger.Shape->GetNode() == &other.Shape->GetNode()) continue;
      if (!Touch(trigger, other)) continue;
      Pair pair;
      pair.TriggerSerial = trigger.Serial;
      pair.OtherSerial = other.Serial;
      pair.TriggerSlot = trigger.Shape->_slot;
      pair.OtherSlot = other.Shape->_slot;
      _found.push_back(pair);
    }
    (p.Trigger ? _openTriggers : _openOthers).push_back(p.Slot);
  }
  std::sort(_found.begin(), _found.end(), [](const Pair& x, const Pair& y) { return x.Key() < y.Key(); });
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

void Physics::Notify(Collider& listenerShape, Collider& other, EventKind kind, const Pair& pair) {
  Node& node = listenerShape.GetNode();
  // Components added by a handler hear from the next notification on.
  const size_t count = node.Components().size();
  const uint8_t step = kind == EventKind::Enter  ? Component::TRIGGER_ENTER
                       : kind == EventKind::Stay ? Component::TRIGGER_STAY
                                                 : Component::TRIGGER_EXIT;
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
