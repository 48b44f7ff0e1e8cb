#pragma once
// Where the swarm's arrows stand across the track for a place of the mover, worked out from the
// formation and the steering curve as the navigator fans them: right of the centre every arrow
// shifts right by 2 |c - e/4| / s (e the formation's right-most x), at or left of it left by the
// same rule with the left-most x, s the curve at the mover's place. Only the first `count` arrows
// of the pool are shown, so only they can touch a gate or an enemy.
//
// Also the standard end's spread: how far to fan the formation so that the thrown arrows reach
// the bosses.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/run/KeyframeCurve.h"

namespace quiver::sim {

// The across-the-track extent of the shown arrows, in track units from the centre line.
struct SwarmSpan {
  bool Empty = true;  // no arrow shown
  float Left = 0.0f;
  float Right = 0.0f;
};

struct SwarmShape {
  std::vector<float> FormationX;  // every pooled arrow's formation x, pool order (hidden ones too)
  KeyframeCurve Curve;            // the steering curve (empty reads 1)

  // The shown arrows' extent with the mover at moverX (-1 .. 1) and count arrows shown. The planner
  // asks for the same few places and counts over and over: each answer is kept, and all of them are
  // dropped when the formation or the curve is found changed.
  [[nodiscard]] SwarmSpan SpanAt(float moverX, int32_t count) const;
  // SpanAt for each of movers, in order (the formation and curve checked once for them all).
  void SpansAt(const std::vector<float>& movers, int32_t count, std::vector<SwarmSpan>& spans) const;

 private:
  [[nodiscard]] SwarmSpan WorkOutSpan(float moverX, size_t shown) const;
  [[nodiscard]] bool KeptSpansHold() const;
  void KeepSpansFresh() const;
  [[nodiscard]] SwarmSpan KeptSpan(float moverX, size_t shown) const;

  mutable std::unordered_map<uint64_t, SwarmSpan> _kept;  // by moverX's bits and the shown count
  mutable std::vector<float> _keptFormation;              // what they were worked out from
  mutable std::vector<CurveKey> _keptCurve;
};

// Something the thrown arrows can strike at the standard end, in the arrows' own frame (x across,
// z ahead).
struct EndTarget {
  float X = 0.0f;
  float HalfWidth = 0.5f;
  float Z = 0.0f;
  int32_t HitPoints = 1;
  bool Boss = false;
};

// How hard to fan at the end: the spread p (0 .. 1, arrows at (30 p + 1) x of their formation
// place) whose throw downs the most bosses, then leaves the most arrows, then the smallest p.
// A target is struck when a thrown arrow's lane (its x, widened by arrowRadius) meets its width;
// strikes come nearest first and each takes its hit points from the one shared count.
[[nodiscard]] float ChooseSpreadPercent(const std::vector<float>& formationX, int32_t arrows,
                                        const std::vector<EndTarget>& targets, float arrowRadius = 0.05f);

// The bosses a throw at spread p downs (the rule above), for tests and the choice.
[[nodiscard]] int32_t BossesDownedAt(float percent, const std::vector<float>& formationX, int32_t arrows,
                                     const std::vector<EndTarget>& targets, float arrowRadius,
                                     int32_t* arrowsLeft = nullptr);

}  // namespace quiver::sim
