/*
 * Keeps one integer as the swarm's size and makes the pool of arrow nodes match it. Gate hits and
 * enemy strikes both go through Apply, which gets the new count from ApplyGate, stores it and has
 * Render show it; the callers then announce the count. HandleDoorHit first drops repeated hits by
 * their track position. Start has to come first, since it fills the pool and the count from the
 * level's tagged objects.
 */
#include "game/run/ArrowSpawner.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Tween.h"
#include "game/base/GateOperations.h"
#include "game/run/Arrow.h"
#include "game/run/Door.h"
#include "game/services/HapticAPI.h"
#include "game/run/ArrowUpgradeEffect.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {

constexpr float WIGGLE_Z_MIN = 0.1f;
constexpr float WIGGLE_Z_MAX = 0.3f;
constexpr float WIGGLE_DURATION_MIN = 1.0f;
constexpr float WIGGLE_DURATION_MAX = 1.5f;
constexpr float WIGGLE_DELAY_MAX = 2.5f;

}  // namespace

ArrowSpawner::ArrowSpawner() {
  OnArrowCountChanged.Subscribe([](int32_t) {});
  OnRanOutOfArrows.Subscribe([] {});
}

void ArrowSpawner::Start() {
  World& world = GetWorld();

  Doors = world.FindWithTag(Tags::DOORS);
  if (Doors) {
    _doors = Doors->GetComponentsInChildren<Door>(true);
  } else {
    Log::Warning("ArrowSpawner: no active object tagged \"Doors\"; this level has no gates");
  }

  _arrowsObject = world.FindWithTag(Tags::ARROWS);
  if (_arrowsObject) {
    _arrows = _arrowsObject->GetComponentsInChildren<Arrow>(true);
  } else {
    Log::Error("ArrowSpawner: no active object tagged \"Arrows\"; the swarm has no arrows to show");
  }

  int32_t activeAtStart = 0;
  for (Arrow* arrow : _arrows) {
    // Recorded before StartWiggle sets the arrows bobbing; taken later, the z could be a mid-bob
    // value and the formation would be restored wrongly.
    arrow->InitialLocalPosition = arrow->GetNode().LocalPosition();
    if (arrow->GetNode().ActiveInHierarchy()) ++activeAtStart;
  }
  _currentArrowCount = activeAtStart;

  for (Door* door : _doors) {
    door->OnDoorHit.Subscribe(this, &ArrowSpawner::HandleDoorHit);
    // Entry i here belongs to gate i in _doors. OnDestroy relies on that pairing, so the two lists
    // must grow and be cleared together.
    _doorNodes.push_back(door->GetNode().Ref());
  }

  StartWiggle();
}

void ArrowSpawner::OnDestroy() {
  World& world = GetWorld();
  for (size_t i = 0; i < _doors.size(); ++i) {
    // The reference is resolved before _doors[i] is touched, because a gate may be gone before the
    // spawner and its raw pointer would then dangle.
    Node* node = world.Resolve(_doorNodes[i]);
    if (node && !node->IsDestroying()) _doors[i]->OnDoorHit.Unsubscribe(this, &ArrowSpawner::HandleDoorHit);
  }
  _doors.clear();
  _doorNodes.clear();
}

void ArrowSpawner::StartWiggle() {
  _tweens.clear();
  _tweens.reserve(_arrows.size());
  Random& random = Random::Shared();
  for (Arrow* arrow : _arrows) {
    // Drawn in this order for every arrow, so a seed replays the same wiggle.
    const float targetZ = random.Range(WIGGLE_Z_MIN, WIGGLE_Z_MAX);
    const float duration = random.Range(WIGGLE_DURATION_MIN, WIGGLE_DURATION_MAX);
    const float delay = random.Range(0.0f, WIGGLE_DELAY_MAX);
    // Yoyo runs the arrow back and forth without end, so the handle is kept: StopArrowWiggling
    // needs it to end the motion.
    _tweens.push_back(
        Tween::MoveLocalZ(arrow->GetNode(), targetZ, duration).SetDelay(delay).SetLoops(ENDLESS_LOOPS, LoopType::Yoyo));
  }
}

void ArrowSpawner::StopArrowWiggling() {
  for (const TweenHandle& tween : _tweens) tween.Kill(false);
  _tweens.clear();
}

void ArrowSpawner::SetInitialArrowCount(int32_t arrows, bool playEffects) {
  // 1 is the arrow upgrade's base level: no extra arrows, the level's own size stays.
  if (arrows == 1) return;
  // Sets the count directly instead of through Apply, so OnRanOutOfArrows is not raised here,
  // whatever the value.
  _currentArrowCount = arrows;
  Render();
  OnArrowCountChanged.Raise(_currentArrowCount);
  if (playEffects && _arrowsObject) {
    if (auto* effect = _arrowsObject->GetComponent<ArrowUpgradeEffect>()) effect->Play();
  }
}

void ArrowSpawner::DecrementArrows(int32_t amount) {
  // If the strike empties the swarm, OnRanOutOfArrows is raised inside Apply, before the new count
  // is announced on the next line.
  Apply(PassThroughBonus::substract, amount, "an enemy's strike");
  OnArrowCountChanged.Raise(_currentArrowCount);
}

void ArrowSpawner::HandleDoorHit(Door& door, PassThroughBonus bonus, int32_t amount) {
  // The position comes from the gate's parent chain, so gates under the same holder read the same
  // percent and count as one row.
  const Node* holder = door.GetNode().Parent();
  const auto* positioner = holder ? holder->GetComponentInParent<SplinePositioner>(true) : nullptr;
  if (!positioner) {
    Log::Error("ArrowSpawner: gate \"", door.GetNode().Name(),
               "\" has no SplinePositioner on its parent, so its crossing cannot be counted; place the gate's "
               "parent on the track");
    return;
  }
  const double position = positioner->Percent();
  // With the last counted hit at 0.300, a hit at 0.305 is 0.005 away and is dropped, while one at
  // 0.320 goes on to the check against all counted rows.
  if (std::abs(_lastDoorHitZ - position) < DOOR_HIT_GUARD) return;
  const Spline* track = positioner->GetSpline();
  if (IsCountedRow(track, position)) return;

  // The row is marked before the events and the arithmetic, and it stays marked even when Apply
  // refuses the operation.
  _lastDoorHitZ = position;
  _countedRows.push_back({track, position});
  HapticAPI::Instance().TriggerGatePassed();
  OnGatePassed.Raise(bonus);

  Apply(bonus, amount, "gate \"" + door.GetNode().Name() + "\"");
  OnArrowCountChanged.Raise(_currentArrowCount);
}

bool ArrowSpawner::IsCountedRow(const Spline* track, double position) const {
  for (const CountedRow& row : _countedRows) {
    // Tracks are compared by pointer, so in this check 0.5 on one spline does not match 0.5 on
    // another.
    if (row.Track == track && std::abs(row.At - position) < DOOR_HIT_GUARD) return true;
  }
  return false;
}

void ArrowSpawner::Apply(PassThroughBonus op, int32_t amount, std::string_view what) {
  const GateStep step = ApplyGate(_currentArrowCount, op, amount);
  if (step.Outcome == GateOutcome::Refused) {
    // Both kinds of refusal arrive as the same outcome; looking the operation up again tells an
    // unknown one from a bad operand.
    if (!FindGateOperation(op)) {
      Log::Warning("ArrowSpawner: ", what, " has an unknown operation ", static_cast<int32_t>(op), "; the count stays");
    } else {
      Log::Error("ArrowSpawner: ", what, " with operand ", amount,
                 " reached the run; the count stays (a divide gate needs an operand of at least 1)");
    }
    return;
  }
  // Stored before the event, so a listener reading CurrentArrowCount() already sees the new value,
  // though the arrows are only hidden by the Render that follows.
  _currentArrowCount = step.Count;
  if (step.Outcome == GateOutcome::RanOut) OnRanOutOfArrows.Raise();
  Render();
}

void ArrowSpawner::Render() {
  const int64_t shown = _currentArrowCount;
  // With a pool of 5, a count of 3 shows indices 0 to 2, and a count of 8 shows all five while the
  // count itself stays 8. The comparison is signed, so a negative count would hide everything
  // instead of turning into a huge unsigned number.
  for (size_t i = 0; i < _arrows.size(); ++i) _arrows[i]->GetNode().SetActive(static_cast<int64_t>(i) < shown);
}

}  // namespace quiver
