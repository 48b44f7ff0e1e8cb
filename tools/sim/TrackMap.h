#pragma once
// TrackMap: the gate run of a level as a steering bot reads it: every track (by index), the gate
// rows on them with each gate's arithmetic and sideways place, the enemies with their hit points,
// the forks with the branch each side leads to, and the finish line. Positions along a track are
// distances from its start in track units; sideways places are track units from the centre line,
// positive to the right. The map is plain data, so the planner can be tried on maps made by hand;
// ReadTrackMap fills one from a loaded level.

#include <cstdint>
#include <vector>

#include "engine/core/NodeRef.h"
#include "game/base/GameEnums.h"
#include "tools/sim/SwarmShape.h"

namespace quiver {
class GatesNavigator;
class Spline;
class World;
}  // namespace quiver

namespace quiver::sim {

struct MapGate {
  PassThroughBonus Op = PassThroughBonus::add;
  int32_t Amount = 0;
  float X = 0.0f;      // centre; a moving gate's starting place
  float Width = 1.0f;  // the trigger's width across the track
  bool Moving = false;
  float SweepTo = 0.0f;       // a moving gate's far end of the sweep (centre)
  float SweepSeconds = 1.0f;  // one sweep in one direction
  NodeRef DoorNode;           // the gate's own node (a moving gate's live place), when read from a level

  // The leftmost and rightmost centre this gate ever has.
  [[nodiscard]] float MinX() const { return Moving ? (X < SweepTo ? X : SweepTo) : X; }
  [[nodiscard]] float MaxX() const { return Moving ? (X > SweepTo ? X : SweepTo) : X; }
};

// Gates side by side at one place: the first the swarm enters counts, the others are ignored.
struct MapRow {
  int32_t Track = 0;
  double Distance = 0.0;
  std::vector<MapGate> Gates;  // left to right
};

struct MapEnemy {
  int32_t Track = 0;
  double Distance = 0.0;
  float X = 0.0f;
  float Width = 1.0f;
  int32_t HitPoints = 1;
  bool Struck = false;  // already hit when the map was read: it takes nothing more
};

// A junction on a track: riding through it with the mover left of the centre line takes Left,
// right of it Right (a merge leads both to the same place). ForcedLeft: an analyzer zone holds the
// swarm to the left branch there, whatever the steering.
struct MapFork {
  int32_t Track = 0;
  double Distance = 0.0;
  int32_t LeftTrack = 0;
  double LeftDistance = 0.0;
  int32_t RightTrack = 0;
  double RightDistance = 0.0;
  bool ForcedLeft = false;

  [[nodiscard]] bool IsMerge() const { return LeftTrack == RightTrack && LeftDistance == RightDistance; }
};

struct TrackMap {
  std::vector<double> TrackLengths;  // by track index
  std::vector<MapRow> Rows;
  std::vector<MapEnemy> Enemies;
  std::vector<MapFork> Forks;
  int32_t FinishTrack = 0;
  double FinishDistance = 0.0;
  SwarmShape Swarm;
  std::vector<const Spline*> Splines;  // by track index, when read from a level (identity only)

  [[nodiscard]] int32_t TrackOf(const Spline* spline) const;  // -1 when not on the map
};

// Where the swarm is and what it holds.
struct RideState {
  int32_t Track = 0;
  double Distance = 0.0;
  int32_t Arrows = 0;
  float MoverX = 0.0f;
};

// Reads the level the navigator runs: tracks under the level's splines, gates below "Doors",
// enemies below "MidEnemies" (hit points from the remote record), junctions, analyzer zones and
// the finish line, and the swarm's formation and steering curve.
[[nodiscard]] TrackMap ReadTrackMap(const World& world, const GatesNavigator& navigator);

// The swarm's place on the map now (track -1 when its track is not on the map).
[[nodiscard]] RideState ReadRideState(const TrackMap& map, const GatesNavigator& navigator, int32_t arrows,
                                      float moverX);

}  // namespace quiver::sim
