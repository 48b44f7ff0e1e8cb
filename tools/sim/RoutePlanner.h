#pragma once
// The steering bots' thinking, as plain functions over a TrackMap:
//   - where the mover may stand so that the swarm rides through one gate of a row and no other
//     (or between the gates, or into or past an enemy), found on a grid of mover places with the
//     swarm's real width for its count (SwarmShape);
//   - the greedy pick: the gate of a row that leaves the most arrows right now;
//   - the plan: every way along the track ahead (a gate or the gap of each row, strike or dodge
//     each enemy, a branch at each fork), the one that reaches the finish with the most arrows.
//     Each choice must be reachable from the last with the sideways speed the bot has
//     (PlanSettings::Reach) over the stretch the last one leaves free (PlanSettings::Held), and
//     each step's places are narrowed to those from which the next step is reachable. Every
//     count rule is monotone (more arrows in never gives fewer out), so for each choice at a row
//     only the best count that reaches it needs keeping: a small dynamic programme, branching at
//     forks.

#include <cstdint>
#include <vector>

#include "tools/sim/TrackMap.h"

namespace quiver::sim {

struct PlanSettings {
  float Reach = 0.45f;  // mover units the bot can slide per track unit ridden
  float Margin = 0.1f;  // clearance from an edge (the arrows' own radius included)
  float Step = 0.05f;   // grid of mover places tried, from -1 to 1
  // Track units a row or an enemy holds the mover in place: from the arrows' tips touching it
  // (about 0.65 before it: half an arrow and half a gate) until the bot lets it go (0.6 after).
  // Only the rest of the way to the next thing is free for sliding.
  float Held = 1.25f;
};

// A stretch of mover places (-1 .. 1).
struct MoverRange {
  bool Any = false;
  float Lo = 0.0f;
  float Hi = 0.0f;

  [[nodiscard]] float Centre() const { return 0.5f * (Lo + Hi); }
};

// Gate index of the row, or BETWEEN_GATES for riding past every gate of the row.
inline constexpr int32_t BETWEEN_GATES = -1;

// Where the mover may stand for the swarm of count arrows to take gate `gate` of the row (and
// touch no other), or to pass between them. The longest such stretch. liveX, when given, holds
// each gate's centre at the moment the swarm arrives (moving gates); otherwise a moving gate
// counts as everywhere along its sweep.
[[nodiscard]] MoverRange PlacesForGate(const MapRow& row, int32_t gate, const SwarmShape& swarm, int32_t count,
                                       const PlanSettings& settings, const std::vector<float>* liveX = nullptr);

// Where the mover may stand to strike the enemy (strike) or to ride past it.
[[nodiscard]] MoverRange PlacesForEnemy(const MapEnemy& enemy, bool strike, const SwarmShape& swarm, int32_t count,
                                        const PlanSettings& settings);

// The gate of the row that leaves the most arrows from count; a tie goes to the gate nearest the
// centre line, then to the leftmost. -1 for a row without gates.
[[nodiscard]] int32_t PickGreedyGate(const MapRow& row, int32_t count);

enum class StepKind { Row, Enemy, Fork };

struct PlanStep {
  StepKind Kind = StepKind::Row;
  int32_t Index = 0;   // into the map's Rows, Enemies or Forks
  int32_t Option = 0;  // Row: gate index or BETWEEN_GATES; Enemy: 1 strike, 0 ride past; Fork: 1 left, 2 right
  int32_t Track = 0;
  double Distance = 0.0;
  double Ridden = 0.0;      // track units from the ride's place to it, across forks
  MoverRange Places;        // where the mover may stand for it: reachable from the step before, and
                            // the next step reachable from anywhere in it
  int32_t ArrowsAfter = 0;  // the count after it
};

struct Plan {
  bool ReachesFinish = false;
  int32_t ArrowsAtFinish = 0;
  std::vector<PlanStep> Steps;  // in riding order, from the ride's place on
};

// The best way from the ride's place to the finish line. Things within `behind` track units
// behind the ride's place are still ahead (the swarm is in them).
[[nodiscard]] Plan PlanRoute(const TrackMap& map, const RideState& ride, const PlanSettings& settings = {},
                             double behind = 0.0);

// A moving gate's place along its sweep (0 at its start, 1 at the far end) after seconds of
// sweeping, each sweep taking duration, out and back with in-out-quad easing.
[[nodiscard]] float SweepFraction(double seconds, float duration);

}  // namespace quiver::sim
