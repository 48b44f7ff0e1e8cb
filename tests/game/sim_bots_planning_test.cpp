// The steering bots' thinking on maps made by hand: the greedy pick of a row, the plan over rows,
// enemies and forks, the swarm's width, the moving gates' sweep and the spread at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/GateOperations.h"
#include "tools/sim/GateArithmetic.h"
#include "tools/sim/RoutePlanner.h"
#include "tools/sim/SwarmShape.h"
#include "tools/sim/TrackMap.h"

namespace quiver {
namespace {

using sim::MapGate;
using sim::MapRow;
using sim::PlanStep;
using sim::StepKind;
using Op = PassThroughBonus;

MapGate Gate(Op op, int32_t amount, float x, float width = 2.8f) {
  MapGate g;
  g.Op = op;
  g.Amount = amount;
  g.X = x;
  g.Width = width;
  return g;
}

// A swarm a little under half a unit wide, as many arrows as any test needs.
sim::SwarmShape SmallSwarm() {
  sim::SwarmShape shape;
  for (int i = 0; i < 300; ++i) shape.FormationX.push_back(-0.2f + 0.1f * static_cast<float>(i % 5));
  shape.Curve = KeyframeCurve({{0.0f, 2.5f}, {0.5f, 6.0f}, {1.0f, 2.5f}});
  return shape;
}

// One straight track of 100 units, the finish line at 60.
sim::TrackMap StraightMap(std::vector<MapRow> rows) {
  sim::TrackMap map;
  map.TrackLengths = {100.0};
  map.Rows = std::move(rows);
  map.FinishTrack = 0;
  map.FinishDistance = 60.0;
  map.Swarm = SmallSwarm();
  return map;
}

sim::RideState Start(int32_t arrows) { return {0, 0.0, arrows, 0.0f}; }

// The one gate arithmetic, shared by the run and the planner.
TEST(SimBotsGateArithmetic, CountsFollowTheRunsRules) {
  struct Case {
    int32_t Count;
    Op Operation;
    int32_t Amount;
    int32_t Expected;
  };
  const Case cases[] = {
      {10, Op::add, 5, 15},
      {10, Op::multiply, 3, 30},
      {10, Op::substract, 4, 6},
      {3, Op::substract, 5, 0},
      {7, Op::divide, 2, 3},
      {5, Op::divide, 5, 1},
      {3, Op::divide, 5, 0},
      {9, Op::divide, 0, 9},
      {2000000000, Op::multiply, 3, INT32_MAX},
      {2000000000, Op::add, 2000000000, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyGate(c.Count, c.Operation, c.Amount).Count, c.Expected)
        << c.Count << " op " << static_cast<int>(c.Operation) << " " << c.Amount;
  }
  EXPECT_EQ(sim::ApplyStrike(10, 3), 7);
  EXPECT_EQ(sim::ApplyStrike(2, 5), 0);
  EXPECT_TRUE(sim::StrikeKills(5, 5));
  EXPECT_FALSE(sim::StrikeKills(4, 5));
}

TEST(SimBotsGreedy, PicksTheGateThatLeavesTheMostArrowsNow) {
  struct Case {
    const char* Name;
    std::vector<MapGate> Gates;
    int32_t Count;
    int32_t Expected;
  };
  const std::vector<Case> cases = {
      {"doubling beats adding five on ten", {Gate(Op::add, 5, -1.5f), Gate(Op::multiply, 2, 1.5f)}, 10, 1},
      {"adding five beats doubling three", {Gate(Op::add, 5, -1.5f), Gate(Op::multiply, 2, 1.5f)}, 3, 0},
      {"taking five beats halving twelve", {Gate(Op::divide, 2, -1.5f), Gate(Op::substract, 5, 1.5f)}, 12, 1},
      {"halving beats taking seven from twelve", {Gate(Op::substract, 7, -1.5f), Gate(Op::divide, 2, 1.5f)}, 12, 1},
      {"a division that runs out is worst", {Gate(Op::divide, 5, -1.5f), Gate(Op::substract, 2, 1.5f)}, 3, 1},
      {"three across, the middle one best",
       {Gate(Op::add, 2, -2.0f, 1.8f), Gate(Op::multiply, 3, 0.0f, 1.8f), Gate(Op::add, 20, 2.0f, 1.8f)},
       10,
       1},
      {"a tie goes to the gate nearer the centre",
       {Gate(Op::add, 10, -2.0f, 1.8f), Gate(Op::multiply, 2, 0.0f, 1.8f), Gate(Op::add, 10, 2.0f, 1.8f)},
       10,
       1},
      {"a lone gate is the pick", {Gate(Op::substract, 3, 1.5f)}, 10, 0},
      {"no gates, no pick", {}, 10, -1},
  };
  for (const Case& c : cases) {
    MapRow row;
    row.Gates = c.Gates;
    EXPECT_EQ(sim::PickGreedyGate(row, c.Count), c.Expected) << c.Name;
  }
}

TEST(SimBotsPlacing, TheMoverPlacesForAGateTouchItAndNoOther) {
  const sim::SwarmShape swarm = SmallSwarm();
  MapRow row;
  row.Gates = {Gate(Op::add, 1, -1.5f), Gate(Op::add, 40, 1.5f)};
  const sim::PlanSettings settings;
  const sim::MoverRange left = sim::PlacesForGate(row, 0, swarm, 10, settings);
  const sim::MoverRange right = sim::PlacesForGate(row, 1, swarm, 10, settings);
  ASSERT_TRUE(left.Any);
  ASSERT_TRUE(right.Any);
  EXPECT_LT(left.Hi, 0.0f);
  EXPECT_GT(right.Lo, 0.0f);
  for (float m = -1.0f; m <= 1.0f; m += 0.05f) {
    if (m < left.Lo - 1e-4f || m > left.Hi + 1e-4f) continue;
    const sim::SwarmSpan span = swarm.SpanAt(m, 10);
    EXPECT_LE(span.Left, -0.1f) << m;                    // inside the left gate
    EXPECT_LE(span.Right, 0.1f - settings.Margin) << m;  // clear of the right one
  }
  // With no arrow shown there is nothing to steer.
  EXPECT_FALSE(sim::PlacesForGate(row, 0, swarm, 0, settings).Any);
  EXPECT_TRUE(swarm.SpanAt(0.5f, 0).Empty);
}

// The planner asks for a whole grid at once: each answer must be the one asked for alone, and a
// formation changed between two asks must not be answered from the old one.
TEST(SimBotsPlacing, AGridOfSpansIsTheSpanOfEachPlaceEvenAfterTheFormationChanges) {
  sim::SwarmShape grid = SmallSwarm();
  const std::vector<float> movers = {-1.0f, -0.35f, 0.0f, -0.0f, 0.5f, 1.0f};
  for (int round = 0; round < 2; ++round) {
    for (int32_t count : {0, 3, 10, 1000}) {
      std::vector<sim::SwarmSpan> spans;
      grid.SpansAt(movers, count, spans);
      ASSERT_EQ(spans.size(), movers.size());
      sim::SwarmShape alone;  // nothing kept: works each one out afresh
      alone.FormationX = grid.FormationX;
      alone.Curve = grid.Curve;
      for (size_t i = 0; i < movers.size(); ++i) {
        const sim::SwarmSpan expected = alone.SpanAt(movers[i], count);
        EXPECT_EQ(spans[i].Empty, expected.Empty) << "round " << round << ", count " << count << ", at " << i;
        EXPECT_EQ(spans[i].Left, expected.Left) << "round " << round << ", count " << count << ", at " << i;
        EXPECT_EQ(spans[i].Right, expected.Right) << "round " << round << ", count " << count << ", at " << i;
      }
    }
    for (float& x : grid.FormationX) x *= 2.0f;  // the same shape, wider
  }
}

TEST(SimBotsPlacing, RightOfTheCentreTheSwarmFansRightAndLeftOfItLeft) {
  const sim::SwarmShape swarm = SmallSwarm();
  const sim::SwarmSpan right = swarm.SpanAt(0.6f, 5);
  const sim::SwarmSpan left = swarm.SpanAt(-0.6f, 5);
  EXPECT_GE(right.Left, 0.6f - 0.2f);
  EXPECT_GT(right.Right, 0.6f + 0.2f);
  EXPECT_LT(left.Left, -0.6f - 0.2f);
  EXPECT_LE(left.Right, -0.6f + 0.2f);
}

// Two rows of narrow gates near the road's edges, too close to change sides between them: the
// greedy pick of the first row (x2 on the right) leaves the swarm in front of +1, while +5 on the
// left leads into x3.
TEST(SimBotsPlanner, TakesTheSmallerGainWhenItLeadsToTheBiggerOne) {
  const sim::TrackMap map = StraightMap({
      {0, 10.0, {Gate(Op::add, 5, -1.5f, 1.2f), Gate(Op::multiply, 2, 1.5f, 1.2f)}},
      {0, 11.0, {Gate(Op::multiply, 3, -1.5f, 1.2f), Gate(Op::add, 1, 1.5f, 1.2f)}},
  });
  sim::PlanSettings settings;
  settings.Reach = 0.45f;
  const sim::Plan plan = sim::PlanRoute(map, Start(10), settings);
  ASSERT_TRUE(plan.ReachesFinish);
  EXPECT_EQ(plan.ArrowsAtFinish, 45);  // (10 + 5) x 3; the greedy way gives 10 x 2 + 1 = 21
  ASSERT_EQ(plan.Steps.size(), 2u);
  EXPECT_EQ(plan.Steps[0].Option, 0);
  EXPECT_EQ(plan.Steps[1].Option, 0);
  EXPECT_EQ(sim::PickGreedyGate(map.Rows[0], 10), 1);

  // With rows far enough apart to cross over, the best of each row is taken: x2 then x3.
  const sim::TrackMap apart = StraightMap({
      {0, 10.0, {Gate(Op::add, 5, -1.5f, 1.2f), Gate(Op::multiply, 2, 1.5f, 1.2f)}},
      {0, 30.0, {Gate(Op::multiply, 3, -1.5f, 1.2f), Gate(Op::add, 1, 1.5f, 1.2f)}},
  });
  EXPECT_EQ(sim::PlanRoute(apart, Start(10), settings).ArrowsAtFinish, 60);
}

// Two rows of narrow gates near the road's edges: "x2" left beside "+60" right, then "-40" left
// beside "x2" right, `gap` units on. Doubling twice means sliding from the left lane to the right
// one between the rows, and the first row holds the mover in place for a stretch of that gap. A
// wide first "x2" reaches in towards the centre, where the slide across is shorter.
sim::TrackMap LaneChangeMap(double gap, bool wideFirst) {
  return StraightMap({
      {0,
       10.0,
       {wideFirst ? Gate(Op::multiply, 2, -1.6f, 2.6f) : Gate(Op::multiply, 2, -1.9f, 2.0f),
        Gate(Op::add, 60, 1.9f, 2.0f)}},
      {0, 10.0 + gap, {Gate(Op::substract, 40, -1.9f, 2.0f), Gate(Op::multiply, 2, 1.9f, 2.0f)}},
  });
}

TEST(SimBotsPlanner, ChangesLanesBetweenTwoRowsOnlyWhereTheStretchLeftAfterTheFirstAllowsIt) {
  struct Case {
    const char* Name;
    double Gap;
    bool WideFirst;
    float Held;
    int32_t Expected;  // from 79 arrows
  };
  const Case cases[] = {
      {"far apart: double twice", 12.0, false, 1.25f, 79 * 4},
      {"close, and the first row holds the swarm most of the way: add, then double", 4.0, false, 1.25f, (79 + 60) * 2},
      {"as close, with a swarm free to slide at once: double twice", 4.0, false, 0.0f, 79 * 4},
      {"closer still, doubled twice only from the inner end of a wide first gate", 3.5, true, 1.25f, 79 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    sim::PlanSettings settings;
    settings.Held = c.Held;
    const sim::Plan plan = sim::PlanRoute(LaneChangeMap(c.Gap, c.WideFirst), Start(79), settings);
    ASSERT_TRUE(plan.ReachesFinish);
    EXPECT_EQ(plan.ArrowsAtFinish, c.Expected);
    ASSERT_EQ(plan.Steps.size(), 2u);
    // Whatever place of the first row the bot aims at, the second row's places are within reach
    // of it over the free stretch between them.
    const sim::PlanStep& first = plan.Steps[0];
    const sim::PlanStep& second = plan.Steps[1];
    const float reach = settings.Reach * static_cast<float>(std::max(0.0, second.Ridden - first.Ridden - c.Held));
    for (const float aim : {first.Places.Lo, first.Places.Centre(), first.Places.Hi}) {
      EXPECT_GE(aim + reach, second.Places.Lo - 1e-4f) << aim;
      EXPECT_LE(aim - reach, second.Places.Hi + 1e-4f) << aim;
    }
  }
}

TEST(SimBotsPlanner, RidesPastGatesAndEnemiesThatWouldCostArrows) {
  struct Case {
    const char* Name;
    std::vector<MapRow> Rows;
    std::vector<sim::MapEnemy> Enemies;
    int32_t Count;
    int32_t Expected;
  };
  const std::vector<Case> cases = {
      {"a lone subtract gate is ridden past", {{0, 10.0, {Gate(Op::substract, 5, -1.5f)}}}, {}, 10, 10},
      {"an enemy in the middle is ridden past", {}, {{0, 20.0, 0.0f, 1.0f, 5, false}}, 3, 3},
      {"an enemy across the whole road takes its arrows", {}, {{0, 20.0, 0.0f, 8.0f, 5, false}}, 12, 7},
      {"an enemy that was already struck takes nothing", {}, {{0, 20.0, 0.0f, 8.0f, 5, true}}, 12, 12},
  };
  for (const Case& c : cases) {
    sim::TrackMap map = StraightMap(c.Rows);
    map.Enemies = c.Enemies;
    const sim::Plan plan = sim::PlanRoute(map, Start(c.Count));
    EXPECT_TRUE(plan.ReachesFinish) << c.Name;
    EXPECT_EQ(plan.ArrowsAtFinish, c.Expected) << c.Name;
  }
  // An enemy across the road with more hit points than the swarm has: no way reaches the finish.
  sim::TrackMap hopeless = StraightMap({});
  hopeless.Enemies = {{0, 20.0, 0.0f, 8.0f, 20, false}};
  EXPECT_FALSE(sim::PlanRoute(hopeless, Start(12)).ReachesFinish);
}

// trunk (0) forks at 20 into left (1) and right (2), which merge into final (3) with the finish.
sim::TrackMap ForkMap(bool forcedLeft) {
  sim::TrackMap map;
  map.TrackLengths = {20.0, 30.0, 30.0, 40.0};
  map.Rows = {{1, 10.0, {Gate(Op::add, 1, 0.0f, 5.8f)}}, {2, 10.0, {Gate(Op::multiply, 3, 0.0f, 5.8f)}}};
  map.Forks = {
      {0, 20.0, 1, 0.0, 2, 0.0, forcedLeft}, {1, 30.0, 3, 0.0, 3, 0.0, false}, {2, 30.0, 3, 0.0, 3, 0.0, false}};
  map.FinishTrack = 3;
  map.FinishDistance = 30.0;
  map.Swarm = SmallSwarm();
  return map;
}

TEST(SimBotsPlanner, TakesTheForkBranchThatArrivesWithMoreUnlessAZoneHoldsItLeft) {
  for (const bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "zone at the fork" : "free fork");
    const sim::Plan plan = sim::PlanRoute(ForkMap(forced), Start(10));
    ASSERT_TRUE(plan.ReachesFinish);
    EXPECT_EQ(plan.ArrowsAtFinish, forced ? 11 : 30);
    ASSERT_FALSE(plan.Steps.empty());
    EXPECT_EQ(plan.Steps[0].Kind, StepKind::Fork);
    EXPECT_EQ(plan.Steps[0].Option, forced ? 1 : 2);
    if (!forced) {
      EXPECT_GT(plan.Steps[0].Places.Lo, 0.0f) << "the mover must be right of the centre";
    }
  }
}

TEST(SimBotsMovingGates, TheSweepGoesOutAndBackWithEasing) {
  struct Case {
    double Seconds;
    float Expected;
  };
  const Case cases[] = {{0.0, 0.0f}, {0.75, 0.5f},    {1.5, 1.0f}, {2.25, 0.5f},
                        {3.0, 0.0f}, {0.375, 0.125f}, {4.5, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(sim::SweepFraction(c.Seconds, 1.5f), c.Expected, 1e-5f) << c.Seconds;
  EXPECT_EQ(sim::SweepFraction(1.0, 0.0f), 0.0f);
}

TEST(SimBotsSpread, FansJustEnoughToReachEveryBossAndNoMore) {
  std::vector<float> formation;
  for (int i = 0; i < 20; ++i) formation.push_back(-0.3f + 0.6f * static_cast<float>(i) / 19.0f);
  struct Case {
    const char* Name;
    std::vector<sim::EndTarget> Targets;
    int32_t Arrows;
    float MinPercent;
    float MaxPercent;
    int32_t Downed;
  };
  const std::vector<Case> cases = {
      {"one boss straight ahead needs no fan", {{0.0f, 0.5f, 20.0f, 10, true}}, 20, 0.0f, 0.0f, 1},
      {"bosses on both sides need a wide fan",
       {{-4.0f, 0.5f, 20.0f, 5, true}, {4.0f, 0.5f, 20.0f, 5, true}},
       20,
       0.35f,
       0.45f,
       2},
      {"a minion in front of the middle boss is avoided where possible",
       {{0.0f, 0.4f, 10.0f, 3, false}, {2.5f, 0.5f, 20.0f, 18, true}},
       20,
       0.2f,
       1.0f,
       1},
      {"too few arrows for both bosses: one is downed",
       {{-4.0f, 0.5f, 20.0f, 15, true}, {4.0f, 0.5f, 25.0f, 15, true}},
       20,
       0.3f,
       1.0f,
       1},
  };
  for (const Case& c : cases) {
    const float p = sim::ChooseSpreadPercent(formation, c.Arrows, c.Targets);
    EXPECT_GE(p, c.MinPercent) << c.Name;
    EXPECT_LE(p, c.MaxPercent) << c.Name;
    EXPECT_EQ(sim::BossesDownedAt(p, formation, c.Arrows, c.Targets, 0.05f), c.Downed) << c.Name;
  }
}

}  // namespace
}  // namespace quiver
