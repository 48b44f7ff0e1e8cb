/*
 * Flattens a loaded level into plain tables. Reading starts from the spline the swarm rides,
 * gathers the tracks its junctions lead to, then places gates, enemies, forks and the finish by
 * track index and distance; whatever sits on no gathered track is left out. Rows, enemies and
 * forks end up ordered by track, then distance. Ride states look up the swarm's current spline by
 * pointer in the same table, so a map fits only the loaded level it was read from.
 */
#include "tools/sim/TrackMap.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"
#include "engine/spline/SplinePositioner.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/ArrowSpreadData.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"
#include "game/run/MovingDoor.h"
#include "game/run/PathAnalyzer.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/SceneTags.h"

namespace quiver::sim {
namespace {

// Rows closer than this along the track are one row (side-by-side gates share their place).
constexpr double SAME_ROW = 1e-3;

// Climbs from the node itself towards the root, so the nearest positioner wins and a gate can take
// its place from a holder above it.
const SplinePositioner* PositionerOf(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent()) {
    if (const auto* positioner = n->GetComponent<SplinePositioner>()) return positioner;
  }
  return nullptr;
}

float WidthOf(const Node& node, float fallback) {
  const auto* box = node.GetComponent<BoxCollider>();
  // The absolute scale keeps a mirrored node's width positive: a box 2 wide at scale -1.5 reads 3.
  return box ? box->Size.x * std::fabs(node.LossyScale().x) : fallback;
}

// The percent of a control point as the fork rule counts it (single precision, as authored).
double PointPercent(const Spline& spline, int index) {
  // A single point would make the division below one by zero.
  if (spline.PointCount() < 2) return 0.0;
  // Shares go by point count, not by length: index 1 of 5 points gives 0.25.
  return static_cast<double>(static_cast<float>(index) / static_cast<float>(spline.PointCount() - 1));
}

class Reader {
 public:
  Reader(const World& world, const GatesNavigator& navigator) : _world(world), _navigator(navigator) {}

  TrackMap Read() {
    // Tracks come first because placing gates, enemies, forks and the finish looks up indices in
    // _map.Splines.
    CollectTracks();
    ReadGates();
    ReadEnemies();
    ReadForks();
    ReadFinish();
    ReadSwarm();
    // Moving the map out empties the reader, so each Reader serves one Read.
    return std::move(_map);
  }

 private:
  // Every track the swarm can reach from where it stands, through the junctions.
  void CollectTracks() {
    const Spline* start = _navigator.arrowHolder ? _navigator.arrowHolder->GetSpline() : nullptr;
    if (!start) return;
    _map.Splines.push_back(start);
    // Indexed because the vector grows, and may reallocate, while it is walked. The TrackOf check
    // admits each spline once, so junctions that loop back still let the search end.
    for (size_t i = 0; i < _map.Splines.size(); ++i) {
      for (const JunctionPass& link : _map.Splines[i]->Junctions()) {
        for (const JunctionConnection& c : link.Junction->Connections()) {
          if (c.Track && _map.TrackOf(c.Track) < 0) _map.Splines.push_back(c.Track);
        }
      }
    }
    // Filled once the search is over, so lengths and splines share one index.
    for (const Spline* spline : _map.Splines) _map.TrackLengths.push_back(spline->Length());
  }

  // Track index and distance of a node placed on the track, or false when it stands elsewhere.
  bool Place(const Node& node, int32_t& track, double& distance, float& offset) const {
    // On failure track is left untouched when there is no positioner, and set to -1 when the
    // spline is not on the map.
    const SplinePositioner* positioner = PositionerOf(node);
    if (!positioner) return false;
    track = _map.TrackOf(positioner->GetSpline());
    if (track < 0) return false;
    distance = positioner->GetSpline()->CalculateLength(0.0, positioner->Percent());
    offset = positioner->Offset().x;
    return true;
  }

  void ReadGates() {
    const Node* doors = _world.FindWithTag(Tags::DOORS);
    if (!doors) return;
    for (const Door* door : doors->GetComponentsInChildren<Door>(false)) {
      const Node& node = door->GetNode();
      MapGate gate;
      int32_t track = 0;
      double distance = 0.0;
      if (!Place(node, track, distance, gate.X)) continue;
      gate.Op = door->Bonus;
      gate.Amount = door->Amount;
      gate.Width = WidthOf(node, 1.0f);
      gate.DoorNode = node.Ref();
      // The sweep belongs to the door's parent; with that component disabled the gate is read as
      // standing still at X.
      if (const Node* holder = node.Parent()) {
        if (const auto* moving = holder->GetComponent<MovingDoor>(); moving && moving->Enabled()) {
          gate.Moving = true;
          gate.SweepTo = MovingDoor::SWEEP_EDGE;
          // The floor keeps zero and negative durations out of the map.
          gate.SweepSeconds = std::max(moving->Duration, 0.01f);
        }
      }
      // Searches all rows, so doors may come in any order. Distances are compared with the row's
      // first gate: after one at 40, a gate at 40.0005 joins it and one at 40.002 starts a new
      // row.
      auto row = std::find_if(_map.Rows.begin(), _map.Rows.end(), [&](const MapRow& r) {
        return r.Track == track && std::fabs(r.Distance - distance) < SAME_ROW;
      });
      if (row == _map.Rows.end()) {
        _map.Rows.push_back({track, distance, {}});
        row = _map.Rows.end() - 1;
      }
      row->Gates.push_back(gate);
    }
    for (MapRow& row : _map.Rows) {
      // A moving gate is ordered by its starting X, wherever it sweeps later.
      std::stable_sort(row.Gates.begin(), row.Gates.end(),
                       [](const MapGate& a, const MapGate& b) { return a.X < b.X; });
    }
    std::stable_sort(_map.Rows.begin(), _map.Rows.end(), [](const MapRow& a, const MapRow& b) {
      return a.Track != b.Track ? a.Track < b.Track : a.Distance < b.Distance;
    });
  }

  void ReadEnemies() {
    const Node* enemies = _world.FindWithTag(Tags::MID_ENEMIES);
    if (!enemies) return;
    const EnemyHPConfig& config = RemoteConfigAPI::ENEMY_HP();
    for (const Enemy* enemy : enemies->GetComponentsInChildren<Enemy>(false)) {
      const EnemyHealth* health = enemy->GetNode().GetComponent<EnemyHealth>();
      // Hit points depend on the health component's type, so an enemy without one on its own node
      // is not mapped.
      if (!health) continue;
      MapEnemy mark;
      if (!Place(enemy->GetNode(), mark.Track, mark.Distance, mark.X)) continue;
      mark.Width = WidthOf(enemy->GetNode(), 1.0f);
      mark.HitPoints = HitPointsFor(config, health->EnemyType());
      mark.Struck = health->gotAlreadyHit;
      _map.Enemies.push_back(mark);
    }
    std::stable_sort(_map.Enemies.begin(), _map.Enemies.end(), [](const MapEnemy& a, const MapEnemy& b) {
      return a.Track != b.Track ? a.Track < b.Track : a.Distance < b.Distance;
    });
  }

  void ReadForks() {
    // The stretches that hold the swarm to the left branch.
    struct Zone {
      int32_t Track;
      double From;
      double To;
    };
    std::vector<Zone> zones;
    for (const PathAnalyzer* analyzer : _world.FindObjectsOfType<PathAnalyzer>()) {
      const Node& node = analyzer->GetNode();
      int32_t track = 0;
      double centre = 0.0;
      float offset = 0.0f;
      const auto* box = node.GetComponent<BoxCollider>();
      if (!box || !Place(node, track, centre, offset)) continue;
      // Zones are kept as distances along the track: a box 8 long centred at 30 covers 26 to 34.
      const double half = 0.5 * static_cast<double>(box->Size.z);
      zones.push_back({track, centre - half, centre + half});
    }

    for (int32_t t = 0; t < static_cast<int32_t>(_map.Splines.size()); ++t) {
      const Spline& spline = *_map.Splines[t];
      for (const JunctionPass& link : spline.Junctions()) {
        // Riding forward from a track's first point never passes a junction there.
        if (link.PointIndex <= 0 || !link.Junction->IsActiveAndEnabled()) continue;
        const JunctionConnection left = link.Junction->Connection(1);
        const JunctionConnection right = link.Junction->Connection(2);
        MapFork fork;
        fork.Track = t;
        fork.Distance = spline.CalculateLength(0.0, PointPercent(spline, link.PointIndex));
        fork.LeftTrack = _map.TrackOf(left.Track);
        fork.RightTrack = _map.TrackOf(right.Track);
        // TrackOf gives -1 for null, so this check also guards the dereferences of left.Track and
        // right.Track below.
        if (fork.LeftTrack < 0 || fork.RightTrack < 0) continue;
        fork.LeftDistance = left.Track->CalculateLength(0.0, PointPercent(*left.Track, left.PointIndex));
        fork.RightDistance = right.Track->CalculateLength(0.0, PointPercent(*right.Track, right.PointIndex));
        // One matching zone is enough. With a zone from 26 to 34, a fork at 34.4 is held and one
        // at 34.6 is not.
        for (const Zone& zone : zones) {
          // A zone that reaches the fork (give or take half a unit of the swarm's stride) holds it.
          fork.ForcedLeft = fork.ForcedLeft ||
                            (zone.Track == t && fork.Distance >= zone.From - 0.5 && fork.Distance <= zone.To + 0.5);
        }
        _map.Forks.push_back(fork);
      }
    }
    std::stable_sort(_map.Forks.begin(), _map.Forks.end(), [](const MapFork& a, const MapFork& b) {
      return a.Track != b.Track ? a.Track < b.Track : a.Distance < b.Distance;
    });
  }

  void ReadFinish() {
    // The struct's default of 0 would name the first track, so -1 stands for no finish until one
    // is placed.
    _map.FinishTrack = -1;
    if (!_navigator.FinishLine) return;
    float offset = 0.0f;
    if (!Place(_navigator.FinishLine->GetNode(), _map.FinishTrack, _map.FinishDistance, offset)) _map.FinishTrack = -1;
  }

  void ReadSwarm() {
    if (_navigator.ArrowSpawner) {
      // Pool order must be kept: SwarmShape takes the first entries as the shown arrows, so
      // sorting here would change its spans.
      for (const Arrow* arrow : _navigator.ArrowSpawner->Pool())
        _map.Swarm.FormationX.push_back(arrow->InitialLocalPosition.x);
    }
    if (_navigator.ArrowSpreadData) _map.Swarm.Curve = _navigator.ArrowSpreadData->Curve;
  }

  const World& _world;
  const GatesNavigator& _navigator;
  TrackMap _map;
};

}  // namespace

int32_t TrackMap::TrackOf(const Spline* spline) const {
  if (!spline) return -1;
  for (size_t i = 0; i < Splines.size(); ++i) {
    if (Splines[i] == spline) return static_cast<int32_t>(i);
  }
  return -1;
}

TrackMap ReadTrackMap(const World& world, const GatesNavigator& navigator) { return Reader(world, navigator).Read(); }

// Without a follower or spline, Track is -1 and Distance stays 0. A spline that is not on the map
// still gets a distance, so check Track before using it.
RideState ReadRideState(const TrackMap& map, const GatesNavigator& navigator, int32_t arrows, float moverX) {
  RideState state;
  state.Arrows = arrows;
  state.MoverX = moverX;
  const SplineFollower* follower = navigator.arrowHolder;
  const Spline* spline = follower ? follower->GetSpline() : nullptr;
  state.Track = map.TrackOf(spline);
  if (spline) state.Distance = spline->CalculateLength(0.0, follower->Percent());
  return state;
}

}  // namespace quiver::sim
