// Forks: the swarm takes the side it steers to, holds its choice at the centre line, is forced
// left inside analyzer zones; random riders take any connection; the walker walks.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Node.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"
#include "game/run/CubeAI.h"
#include "game/run/JunctionScript.h"
#include "game/run/JunctionSwitcher.h"
#include "run_fixture.h"

namespace quiver::testing {
namespace {

// Rides a formation or a lone follower over a forked track and checks which connection it takes.
// The fork tests build a level from ForkLevel, step frames, and compare the rider's spline with
// the trunk and its two branches, or read the switcher's state. JunctionSwitcher::Instance lives
// with the level, so it can be used only after BuildRun and is null after TearDown. The loops over
// steering cases and seeds rebuild the level on every pass, so no choice carries over. The walker
// test at the end needs no fork.
class JunctionTest : public RunTest {
 protected:
  static constexpr float SPEED = 40.0f;
  static constexpr double FORK_DISTANCE = 40.0;  // point 4 of a 60-unit trunk

  RunLevel ForkLevel(std::optional<double> zoneFrom = {}, std::optional<double> zoneTo = {}) {
    RunLevel level;
    // Zone ends are fractions of the 60-unit trunk; when both are left empty the swarm is free to
    // choose at the fork.
    level.Fork = ForkSpec{60.0f, 60.0f, zoneFrom, zoneTo};
    level.FinishPercent = -1.0;  // no finish on these tracks
    return level;
  }

  // Rides past the fork holding the pointer still with the mover at x; checks the ride never jumps
  // and that the distance ridden past the fork carries over to the branch.
  void RideThroughFork(float moverX) {
    // Must equal SPEED: the step below is computed from the constant, while the ride takes its
    // speed from this setting.
    SetRemote("GameSpeed", "40");
    SetMoverX(moverX);
    Press();
    const float step = SPEED * host->Step();
    Vec3 last = holder->GetNode().Position();
    bool switched = false;
    for (int frame = 0; frame < 200 && !switched; ++frame) {
      const double before = holder->Distance();
      host->RunFrame();
      const Vec3 now = holder->GetNode().Position();
      // The straight line between two positions is never longer than the path ridden, so one step
      // is the upper bound even on a bend; the small slack covers float rounding.
      EXPECT_LE(glm::length(now - last), step * 1.001f + 1e-4f) << "frame " << frame;
      last = now;
      if (holder->GetSpline() != track) {
        switched = true;
        // What is left of the step after the fork counts on the branch: from 39.8 with a step of
        // 0.5, the branch distance must be 0.3, not 0 and not 40.3.
        EXPECT_NEAR(holder->Distance(), before + step - FORK_DISTANCE, 1e-3);
      }
    }
    EXPECT_TRUE(switched);
  }
};

TEST_F(JunctionTest, TheSwarmTakesTheForkOnTheSideTheMoverStandsAndHoldsItsChoiceAtTheCentre) {
  struct Case {
    const char* name;
    float moverX;
    bool left;
  };
  const std::vector<Case> cases = {
      {"right of centre", 0.3f, false}, {"left of centre", -0.3f, true}, {"at the centre: path 2 stands", 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The centre case follows the left one and expects the right branch, so a left choice
    // surviving from the previous pass would fail it.
    TearDown();
    SetUp();
    BuildRun(ForkLevel());
    LogCapture log;
    log.SetQuiet(true);
    RideThroughFork(c.moverX);
    EXPECT_EQ(holder->GetSpline(), c.left ? leftBranch : rightBranch);
    EXPECT_TRUE(log.Contains("Fork at point 4"));
  }
}

TEST_F(JunctionTest, AtTheCentreTheLastSideSteeredToStands) {
  BuildRun(ForkLevel());
  // Right is what stands when nothing was steered, so the swarm is first steered left; only a held
  // choice can then give left at the centre.
  SetMoverX(-0.5f);
  host->RunFrame();
  SetMoverX(0.0f);
  host->RunFrames(3);
  EXPECT_EQ(JunctionSwitcher::Instance->leftOrRight, JunctionSwitcher::LEFT_PATH);
}

TEST_F(JunctionTest, InsideAnAnalyzerZoneTheSwarmIsHeldToPathOneAndLeavingHandsTheChoiceBack) {
  BuildRun(ForkLevel(0.55, 0.75));  // 33 to 45 units: the fork at 40 lies inside
  LogCapture log;
  log.SetQuiet(true);
  // The mover stands well to the right, so only the zone can send the swarm left.
  RideThroughFork(0.8f);
  EXPECT_EQ(holder->GetSpline(), leftBranch);
  EXPECT_TRUE(log.Contains("Setting path number True "));

  JunctionSwitcher& switcher = *JunctionSwitcher::Instance;
  ASSERT_TRUE(host->RunUntil([&] { return !switcher.bruteSet; }, 300));
  EXPECT_TRUE(log.Contains("Setting path number False "));
  // Once the hold ends, one more frame lets the switcher take its side from the mover again, which
  // is still at 0.8.
  host->RunFrame();
  EXPECT_EQ(switcher.leftOrRight, JunctionSwitcher::RIGHT_PATH);
}

TEST_F(JunctionTest, ForcingPathOneSetsItWhicheverWayTheFlagGoes) {
  BuildRun(ForkLevel());
  JunctionSwitcher& switcher = *JunctionSwitcher::Instance;
  for (bool settingUp : {true, false}) {
    // Put back to right on each pass; otherwise the second would find left already set by the
    // first and prove nothing.
    switcher.leftOrRight = JunctionSwitcher::RIGHT_PATH;
    switcher.SetBruteLeftRight(settingUp);
    EXPECT_EQ(switcher.leftOrRight, JunctionSwitcher::LEFT_PATH);
    EXPECT_EQ(switcher.bruteSet, settingUp);
  }
}

TEST_F(JunctionTest, TheSwitcherInstanceGoesWithItsLevel) {
  BuildRun(ForkLevel());
  EXPECT_NE(JunctionSwitcher::Instance, nullptr);
  TearDown();
  EXPECT_EQ(JunctionSwitcher::Instance, nullptr);
  // The fixture tears down once more after the test body, so it needs a level environment to take
  // down.
  SetUp();
}

TEST_F(JunctionTest, ARandomRiderTakesAnyConnectionOfTheForkTheTrackItCameOnIncluded) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed < 40 && seen.size() < 3; ++seed) {
    TearDown();
    SetUp();
    BuildRun(ForkLevel());
    Node& riderNode = world->CreateNode("Rider");
    riderNode.SetActive(false);
    auto& rider = riderNode.AddComponent<SplineFollower>();
    rider.SetSpline(track, 0.0);
    rider.FollowSpeed = SPEED;
    riderNode.AddComponent<JunctionScript>();
    riderNode.SetActive(true);
    host->RunFrame();

    Random::Shared().Seed(seed);
    // A copy of the freshly seeded generator foretells the rider's draw without using it up. This
    // holds only while the fork's choice is the next shared draw and has the same range, 0 to 2.
    Random predicted = Random::Shared();
    const int choice = predicted.Range(0, 3);
    // Choice 0 stays on the trunk and never changes the spline, so passing 45 units is the sign
    // that the fork is behind.
    ASSERT_TRUE(
        host->RunUntil([&] { return rider.Distance() > FORK_DISTANCE + 5.0 || rider.GetSpline() != track; }, 200));
    Spline* expected[] = {track, leftBranch, rightBranch};
    EXPECT_EQ(rider.GetSpline(), expected[choice]) << "seed " << seed;
    seen.insert(choice);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(JunctionTest, TheWalkerHeadsForWhereItsTargetStoodOnce) {
  Node& target = world->CreateNode("Target");
  target.SetPosition({5.0f, 0.0f, 5.0f});
  Node& walker = world->CreateNode("Walker");
  walker.SetActive(false);
  auto& agent = walker.AddComponent<NavAgent>();
  agent.Speed = 10.0f;
  walker.AddComponent<CubeAI>().target = &target;
  walker.SetActive(true);
  // The walker takes its destination during this frame; one that kept following its target would
  // afterwards show x = -5.
  host->RunFrame();
  target.SetPosition({-5.0f, 0.0f, 0.0f});  // moving the target later does not redirect it
  EXPECT_EQ(agent.Destination(), Vec3(5.0f, 0.0f, 5.0f));
  ASSERT_TRUE(host->RunUntil([&] { return agent.HasArrived(); }, 120));
  EXPECT_NEAR(walker.Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(walker.Position().z, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace quiver::testing
