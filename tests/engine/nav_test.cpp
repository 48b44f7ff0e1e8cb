// A walker on open ground: it heads straight for its destination at its speed, keeps its height,
// and stops once, within its stopping distance.

#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// At the fixture's speed of 2, one frame covers 1/30 of a unit and 60 frames cover 2 units.
constexpr float STEP = 1.0f / 60.0f;

struct WalkFixture {
  World world;
  HeadlessHost host{world, STEP};
  Node& cube = world.CreateNode("Cube");
  NavAgent& agent = cube.AddComponent<NavAgent>();
  int arrivals = 0;
  WalkFixture() {
    // The height differs from that of the destinations used below, so a walker that followed their
    // height would be noticed.
    cube.SetPosition({0, 0.5f, 0});
    agent.Speed = 2.0f;
    agent.OnArrived.Subscribe([this] { ++arrivals; });
  }
};

TEST(NavAgent, WalksStraightAtItsSpeedAndArrivesOnce) {
  struct Case {
    float stoppingDistance;
    Vec3 expectedStop;
  };
  // The ground distance is 10, from 6 and 8. Stopping 2 short leaves 8/10 of the way: 6 * 0.8 =
  // 4.8 and 8 * 0.8 = 6.4.
  const Case cases[] = {{0.0f, {6, 0.5f, 8}}, {2.0f, {4.8f, 0.5f, 6.4f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stoppingDistance);
    WalkFixture f;
    f.agent.StoppingDistance = c.stoppingDistance;
    f.agent.SetDestination({6, 3, 8});  // 10 units away on the ground; its height is ignored
    f.host.RunFrames(60);
    EXPECT_NEAR(glm::length(f.cube.Position() - Vec3(0, 0.5f, 0)), 2.0f, 1e-3f);
    // 10 - 2 walked = 8 in both cases, so the stopping distance is not subtracted.
    EXPECT_NEAR(f.agent.RemainingDistance(), 8.0f, 1e-3f);
    EXPECT_NEAR(glm::length(f.agent.Velocity()), 2.0f, 1e-3f);
    EXPECT_TRUE(f.agent.HasPath());
    // Far more than the walk needs, so a repeated arrival would be counted too.
    f.host.RunFrames(600);
    EXPECT_NEAR(f.cube.Position().x, c.expectedStop.x, 1e-3f);
    EXPECT_NEAR(f.cube.Position().y, c.expectedStop.y, 1e-6f);
    EXPECT_NEAR(f.cube.Position().z, c.expectedStop.z, 1e-3f);
    EXPECT_EQ(f.arrivals, 1);
    EXPECT_TRUE(f.agent.HasArrived());
    EXPECT_FALSE(f.agent.HasPath());
    // The direction is (6, 8) / 10, hence 0.6 along x.
    EXPECT_NEAR(f.cube.Forward().x, 0.6f, 1e-4f);  // it faced the way it walked
  }
}

TEST(NavAgent, StoppedItHoldsItsPlaceAndThenWalksOn) {
  WalkFixture f;
  f.agent.SetDestination({0, 0, 4});
  f.host.RunFrames(30);
  // One unit has been walked. The destination is kept, so clearing the flag is enough to resume.
  f.agent.IsStopped = true;
  const Vec3 held = f.cube.Position();
  f.host.RunFrames(60);
  EXPECT_EQ(f.cube.Position(), held);
  EXPECT_EQ(glm::length(f.agent.Velocity()), 0.0f);
  f.agent.IsStopped = false;
  // The remaining 3 units take 90 frames; the rest is slack.
  f.host.RunFrames(120);
  EXPECT_NEAR(f.cube.Position().z, 4.0f, 1e-4f);
  EXPECT_EQ(f.arrivals, 1);
}

TEST(NavAgent, WithoutADestinationItStandsStill) {
  WalkFixture f;
  f.host.RunFrames(30);
  EXPECT_EQ(f.cube.Position(), Vec3(0, 0.5f, 0));
  EXPECT_EQ(f.arrivals, 0);
  f.agent.SetDestination({0, 0, 10});
  f.host.RunFrames(10);
  // Given up after about a third of a unit: the walker stays there, and no arrival is reported.
  f.agent.ResetPath();
  const Vec3 here = f.cube.Position();
  f.host.RunFrames(30);
  EXPECT_EQ(f.cube.Position(), here);
  EXPECT_EQ(f.arrivals, 0);
}

}  // namespace
}  // namespace quiver
