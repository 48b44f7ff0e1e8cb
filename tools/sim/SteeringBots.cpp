/*
 * Plays levels by holding a finger down and steering it toward a sideways target that is updated
 * as the ride goes on. GreedyBot chooses a gate for the next row alone, while PlannerBot follows a
 * route over the map and renews it. Both aim through AimForGate, which allows for moving gates.
 * Past the finish GreedyBot lets go and PlannerBot hands the pointer to SpreadPlay. LevelStarted
 * must come before a level's first Frame, as it clears what the last level left.
 */
#include "tools/sim/SteeringBots.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/levelend/ArrowThrower.h"
#include "game/levelend/ArrowsSpreader.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver::sim {
namespace {

// The ride speed assumed before the ride has begun (the game's default).
constexpr float DEFAULT_RIDE_SPEED = 8.5f;
// Share of the bot's sideways speed a plan counts on.
constexpr float REACH_SAFETY = 0.6f;
// Track units past a row or an enemy during which the swarm is still inside it.
constexpr double STILL_INSIDE = 0.6;

Vec2 Grip(const BotView& view) { return Vec2(view.ScreenSize.x * 0.5f, view.ScreenSize.y * 0.35f); }

// The result is always above 0.1, so callers can divide by it; SimRunner reports 0 until the
// navigator has started.
float RideSpeed(const BotView& view) {
  const float speed = view.Level ? view.Level->RideSpeed : 0.0f;
  return speed > 0.1f ? speed : DEFAULT_RIDE_SPEED;
}

// The next row ahead of the swarm on its track (still inside counts), or nullptr.
const MapRow* NextRow(const TrackMap& map, const RideState& ride) {
  const MapRow* next = nullptr;
  for (const MapRow& row : map.Rows) {
    // A row at distance 10 stays the next one until the ride reaches 10.6. The nearest is searched
    // for, so Rows need not be sorted.
    if (row.Track == ride.Track && row.Distance + STILL_INSIDE > ride.Distance && !row.Gates.empty() &&
        (!next || row.Distance < next->Distance)) {
      next = &row;
    }
  }
  return next;
}

// Steers for gate `gate` of the row, aiming at where its gates will be on arrival.
float AimForGate(const BotView& view, const MapRow& row, int32_t gate, int32_t count, float fallback) {
  const TrackMap& map = *view.Level->Map;
  const double seconds = std::max(0.0, row.Distance - view.Level->Ride.Distance) / RideSpeed(view);
  const std::vector<float> live = GatePlacesOnArrival(row, view, seconds);
  PlanSettings settings;
  // Each try is less strict: places with the default margin, places with none, then the gate's own
  // predicted x kept within -1 to 1. A negative gate has no x, so the fallback is used.
  MoverRange places = PlacesForGate(row, gate, map.Swarm, count, settings, &live);
  if (!places.Any) {
    settings.Margin = 0.0f;
    places = PlacesForGate(row, gate, map.Swarm, count, settings, &live);
  }
  if (places.Any) return places.Centre();
  return gate >= 0 ? std::clamp(live[static_cast<size_t>(gate)], -1.0f, 1.0f) : fallback;
}

}  // namespace

float ReachPerTrackUnit(const BotView& view, float maxPixelsPerFrame) {
  if (!(view.FrameSeconds > 0.0f) || !(view.DragUnitsPerPixel > 0.0f)) return 0.3f;
  const float sideways = maxPixelsPerFrame * view.DragUnitsPerPixel / view.FrameSeconds;  // mover units per second
  // With 48 pixels a frame, 0.01 units a pixel and 0.02 seconds a frame, sideways is 24; at ride
  // speed 8.5 the result is about 1.7.
  return REACH_SAFETY * sideways / RideSpeed(view);
}

std::vector<float> GatePlacesOnArrival(const MapRow& row, const BotView& view, double secondsToArrive) {
  std::vector<float> places;
  for (const MapGate& gate : row.Gates) {
    float x = gate.X;
    if (gate.Moving && view.Level) {
      // The sweep began with the level; its place then follows from the level's clock.
      const float fraction = SweepFraction(view.Level->Seconds + secondsToArrive, gate.SweepSeconds);
      // A gate at -1 sweeping to 1 stands at -0.5 when the fraction is 0.25.
      x = gate.X + fraction * (gate.SweepTo - gate.X);
    }
    places.push_back(x);
  }
  return places;
}

void SpreadPlay::Reset() {
  _chosen.reset();
  _done = false;
}

// Works over several frames: choose with the finger up, press on the next frame, then drag. Once a
// choice was made and the phase has ended, _done prevents another drag until Reset.
void SpreadPlay::Frame(const BotView& view, BotPointer& pointer) {
  const Gameplay* gameplay = view.Level ? view.Level->TheGameplay : nullptr;
  ArrowsSpreader* spreader = gameplay ? gameplay->ArrowSpreader : nullptr;
  const bool spreading = spreader && spreader->GetNode().ActiveInHierarchy() && spreader->CanSpread();
  if (!spreading || _done) {
    if (_chosen) _done = true;  // the spread phase is over: the throw has begun
    pointer.Release();
    return;
  }
  if (!_chosen) {
    std::vector<float> formation;
    for (const Arrow* arrow : spreader->SpreadArrows()) formation.push_back(arrow->InitialLocalPosition.x);
    std::vector<EndTarget> targets;
    const Node* frame = spreader->Arrows;
    const ArrowThrower* thrower = gameplay->ArrowThrower;
    if (frame && thrower) {
      const EnemyHPConfig& config = RemoteConfigAPI::ENEMY_HP();
      for (const Enemy* enemy : thrower->AllEnemies()) {
        const EnemyHealth* health = enemy ? enemy->Health() : nullptr;
        if (!health || health->gotAlreadyHit) continue;
        const Node& node = enemy->GetNode();
        const Vec3 local = frame->InverseTransformPoint(node.Position());
        const auto* box = node.GetComponent<BoxCollider>();
        // Converts collider sizes to the frame's units: with Size.x 2, enemy scale 1.5 and frame
        // scale 0.5, scale is 3 and half is 3. The lower bound avoids dividing by zero.
        const float scale = std::fabs(node.LossyScale().x) / std::max(std::fabs(frame->LossyScale().x), 1e-6f);
        const float half = box ? 0.5f * box->Size.x * scale : 0.5f;
        targets.push_back({local.x + (box ? box->Center.x * scale : 0.0f), half, local.z,
                           HitPointsFor(config, health->EnemyType()), enemy->IsBossEnemy()});
      }
    }
    const int32_t arrows =
        view.Level->Spawner ? view.Level->Spawner->CurrentArrowCount() : static_cast<int32_t>(formation.size());
    _chosen = ChooseSpreadPercent(formation, arrows, targets);
    _startX = view.ScreenSize.x * 0.2f;
    pointer.Release();  // the drag starts on a fresh press
    return;
  }
  if (*_chosen <= 0.0f) return;
  if (!pointer.Held()) {
    pointer.Press(Vec2(_startX, Grip(view).y));
    return;
  }
  // Half a screen width stands for a choice of 1. On a 540-pixel screen the drag starts at 108; a
  // choice of 0.5 makes the goal 243, reached in steps of 48, 48 and 39 pixels. The finger then
  // stays held until the phase ends.
  const float goal = _startX + *_chosen * view.ScreenSize.x * 0.5f;
  const float x = pointer.Position().x;
  const float step = std::clamp(goal - x, -48.0f, 48.0f);
  if (std::fabs(step) >= 0.5f) pointer.MoveTo(Vec2(x + step, pointer.Position().y));
}

void GreedyBot::LevelStarted(const BotView& /*view*/, BotPointer& pointer) {
  pointer.Release();
  _target = 0.0f;
}

// With no row ahead the last target is kept. The press takes a frame of its own, and steering
// starts on the next.
void GreedyBot::Frame(const BotView& view, BotPointer& pointer) {
  if (!view.Level) return;
  if (view.Level->FinishPassed()) {
    pointer.Release();
    return;
  }
  if (!pointer.Held()) {
    pointer.Press(Grip(view));
    return;
  }
  if (const TrackMap* map = view.Level->Map) {
    if (const MapRow* row = NextRow(*map, view.Level->Ride)) {
      const int32_t count = view.Level->Ride.Arrows;
      const int32_t gate = PickGreedyGate(*row, count);
      _target = AimForGate(view, *row, gate, count, _target);
    }
  }
  pointer.SteerToward(view, _target);
}

// The old plan holds indices into the previous level's rows, so it must go; _plannedAt at -1
// forces a new plan on the first steering frame that has a map.
void PlannerBot::LevelStarted(const BotView& /*view*/, BotPointer& pointer) {
  pointer.Release();
  _plan = {};
  _plannedAt = -1;
  _target = 0.0f;
  _spread.Reset();
}

// Needs view.Level. The planned places serve until a row with moving gates is less than
// MOVING_GATE_LEAD seconds away; from then on the aim is worked out afresh each frame. With no
// steps in the plan the last target stands.
float PlannerBot::Aim(const BotView& view) const {
  if (_plan.Steps.empty()) return _target;
  const PlanStep& step = _plan.Steps.front();
  const LevelView& level = *view.Level;
  if (step.Kind == StepKind::Row && level.Map) {
    const MapRow& row = level.Map->Rows[static_cast<size_t>(step.Index)];
    const bool moving = std::any_of(row.Gates.begin(), row.Gates.end(), [](const MapGate& g) { return g.Moving; });
    const double seconds = std::max(0.0, row.Distance - level.Ride.Distance) / RideSpeed(view);
    if (moving && seconds < MOVING_GATE_LEAD)
      return AimForGate(view, row, step.Option, level.Ride.Arrows, step.Places.Centre());
  }
  return step.Places.Centre();
}

void PlannerBot::Frame(const BotView& view, BotPointer& pointer) {
  if (!view.Level) return;
  if (view.Level->FinishPassed()) {
    _spread.Frame(view, pointer);
    return;
  }
  if (!pointer.Held()) {
    pointer.Press(Grip(view));
    return;
  }
  const TrackMap* map = view.Level->Map;
  if (!map) return;
  const RideState& ride = view.Level->Ride;
  // Plan again when the first choice is behind the swarm, or now and then as counts change.
  const bool passed = !_plan.Steps.empty() && (_plan.Steps.front().Track != ride.Track ||
                                               _plan.Steps.front().Distance + STILL_INSIDE < ride.Distance);
  // With the first step at distance 20, riding past 20.6 or changing track forces a new plan at
  // once.
  if (_plannedAt < 0 || passed || view.Frame - _plannedAt >= REPLAN_FRAMES) {
    PlanSettings settings;
    settings.Reach = ReachPerTrackUnit(view);
    _plan = PlanRoute(*map, ride, settings, STILL_INSIDE);
    _plannedAt = view.Frame;
  }
  _target = Aim(view);
  pointer.SteerToward(view, _target);
}

}  // namespace quiver::sim
