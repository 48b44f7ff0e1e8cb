// Riding a track: a follower covers speed x time along it, stops at the ends of its clip range,
// rides either way, and reports each junction it rides through once with the joined point index.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Length of one frame in seconds. The frame counts in these tests turn into distance through it:
// speed * frames / 60.
constexpr float STEP = 1.0f / 60.0f;

void ExpectNear(Vec3 actual, Vec3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Points every 10 units along a gently winding line (evenly spaced, so point i sits at i / 10).
std::vector<Vec3> WindingTrack(Vec3 start = {0, 0, 0}) {
  std::vector<Vec3> points;
  for (int i = 0; i <= 10; ++i) points.push_back(start + Vec3(3.0f * std::sin(0.6f * i), 0.0f, 10.0f * i));
  return points;
}

// A track, a follower on it, and a record of what the follower reports. The member order matters,
// since each initializer uses those above it: the host needs the world, and the components need
// their nodes. The handlers capture this, so a fixture has to stay where it was built.
struct RideFixture {
  World world;
  HeadlessHost host{world, STEP};
  Node& trackNode = world.CreateNode("Track");
  Spline& track = trackNode.AddComponent<Spline>();
  Node& holder = world.CreateNode("ArrowHolder");
  SplineFollower& follower = holder.AddComponent<SplineFollower>();
  std::vector<std::vector<JunctionPass>> reports;
  int ends = 0;

  explicit RideFixture(std::vector<Vec3> points = WindingTrack()) {
    // The points go in before the follower is put on the track, so it has a shape to stand on at
    // percent 0.
    track.SetPoints(std::move(points));
    follower.SetSpline(&track, 0.0);
    follower.OnJunctionPassed.Subscribe([this](const std::vector<JunctionPass>& passed) { reports.push_back(passed); });
    follower.OnEndReached.Subscribe([this] { ++ends; });
  }

  // Makes a node at the given point of the spline and joins the two. That join is the junction's
  // connection 0; later AddConnection calls count on from there.
  SplineJunction& JunctionAt(const char* name, Spline& spline, int point) {
    Node& node = world.CreateNode(name);
    node.SetPosition(spline.PointPosition(point));
    SplineJunction& junction = node.AddComponent<SplineJunction>();
    junction.AddConnection(spline, point);
    return junction;
  }
};

// Rides for a set time and checks the distance two ways: from the follower's own Distance and from
// the steps the node took in the world. For 34 units a second over 45 frames both should come to
// 25.5.
TEST(SplineFollower, CoversSpeedTimesTimeAlongTheTrack) {
  struct Case {
    float speed;
    int frames;
    SplineDirection direction;
    double startPercent;
  };
  const Case cases[] = {
      {8.5f, 60, SplineDirection::Forward, 0.0},   // one second at the run's speed
      {34.0f, 45, SplineDirection::Forward, 0.1},  // the bonus run's top speed
      {5.0f, 120, SplineDirection::Backward, 1.0},
      {-5.0f, 120, SplineDirection::Forward, 1.0},  // a negative speed rides back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    RideFixture f;
    f.follower.Direction = c.direction;
    f.follower.SetPercent(c.startPercent);
    f.follower.FollowSpeed = c.speed;
    const double startDistance = f.follower.Distance();
    Vec3 previous = f.holder.Position();
    double walked = 0.0;
    for (int i = 0; i < c.frames; ++i) {
      f.host.RunFrame();
      walked += glm::length(f.holder.Position() - previous);
      previous = f.holder.Position();
    }
    const double expected = std::abs(c.speed) * STEP * c.frames;
    // The absolute value lets one check serve both ways of riding, since Distance falls when
    // riding back.
    EXPECT_NEAR(std::abs(f.follower.Distance() - startDistance), expected, 1e-3 * expected);
    // Looser than the check above because the steps are straight lines, which cut slightly inside
    // a curved track.
    EXPECT_NEAR(walked, expected, 2e-3 * expected);  // the node really moved that far
  }
}

TEST(SplineFollower, StandsOnTheTrackAndLooksTheWayItRides) {
  RideFixture f;
  f.follower.SetPercent(0.42);
  const SplineSample at = f.track.Evaluate(0.42);
  ExpectNear(f.holder.Position(), at.Position, 1e-4f);
  ExpectNear(f.holder.Forward(), at.Direction, 1e-4f);
  f.follower.Direction = SplineDirection::Backward;
  f.follower.FollowSpeed = 1.0f;
  f.host.RunFrame();
  // The frame has moved the follower, so the track is evaluated again at the new percent. Riding
  // backward turns the node against the track's direction.
  ExpectNear(f.holder.Forward(), -f.track.EvaluateDirection(f.follower.Percent()), 1e-4f);
  f.follower.ApplyRotation = false;
  // With ApplyRotation off the follower must leave this rotation alone, so after another frame of
  // riding the node still faces +z.
  f.holder.SetRotation(QuatIdentity());
  f.host.RunFrame();
  ExpectNear(f.holder.Forward(), {0, 0, 1}, 1e-6f);
}

TEST(SplineFollower, ReachingTheEndRaisesOnceAndStaysThere) {
  RideFixture f;
  f.follower.SetPercent(0.95);
  f.follower.FollowSpeed = 20.0f;  // 5 units left: there within 15 frames
  // Runs well past the arrival, 20 units' worth of frames for 5 units of track, to show that
  // waiting at the end does not raise the event again.
  f.host.RunFrames(60);
  EXPECT_EQ(f.ends, 1);
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 1.0);
  ExpectNear(f.holder.Position(), f.track.PointPosition(10), 1e-3f);
  // Ridden back off the end and up to it again, it reports again.
  f.follower.Direction = SplineDirection::Backward;
  f.host.RunFrames(3);
  f.follower.Direction = SplineDirection::Forward;
  // Three frames back took it 1 unit off the end; ten frames forward cover over 3, enough to
  // arrive once more.
  f.host.RunFrames(10);
  EXPECT_EQ(f.ends, 2);
}

TEST(SplineFollower, StaysInsideItsClipRangeAndCallsItsEndsTheEnd) {
  RideFixture f;
  f.follower.SetClipRange(0.2, 0.6);
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 0.2);  // pulled inside
  // ClipPercent measures within the range: 0.4 lies halfway between 0.2 and 0.6, hence 0.5.
  // UnclipPercent turns it back.
  EXPECT_DOUBLE_EQ(f.follower.ClipPercent(0.4), 0.5);
  EXPECT_DOUBLE_EQ(f.follower.UnclipPercent(0.5), 0.4);
  f.follower.FollowSpeed = 50.0f;
  // One second at 50 units covers more than the range's 40 or so, so the follower is stopped by
  // the clip end and not by the track's.
  f.host.RunFrames(60);
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 0.6);
  EXPECT_EQ(f.ends, 1);
  f.follower.Direction = SplineDirection::Backward;
  f.host.RunFrames(60);
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 0.2);
  // The low end of the range raises the same event as the high end.
  EXPECT_EQ(f.ends, 2);
  f.follower.SetPercent(0.9);  // a jump outside is held at the range
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 0.6);
}

TEST(SplineFollower, StandsStillWithFollowOffOrWithoutSpeed) {
  RideFixture f;
  f.follower.SetPercent(0.3);
  f.follower.FollowSpeed = 0.0f;
  f.host.RunFrames(10);
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 0.3);
  // Now the speed is set but Follow is off; either one alone is enough to hold the follower still.
  f.follower.FollowSpeed = 10.0f;
  f.follower.Follow = false;
  f.host.RunFrames(10);
  EXPECT_DOUBLE_EQ(f.follower.Percent(), 0.3);
  EXPECT_EQ(f.ends, 0);
}

TEST(SplineFollower, SwitchingSplineStartsWhereItIsTold) {
  RideFixture f;
  Node& bonusNode = f.world.CreateNode("BonusTrack");
  Spline& bonus = bonusNode.AddComponent<Spline>();
  bonus.SetPoints({{50, 0, 0}, {50, 0, 100}});
  f.follower.SetPercent(0.7);
  // The percent given here replaces the 0.7 reached on the old track, so the ride begins at the
  // new spline's first point.
  f.follower.SetSpline(&bonus, 0.0);
  EXPECT_EQ(f.follower.GetSpline(), &bonus);
  ExpectNear(f.holder.Position(), {50, 0, 0}, 1e-4f);
  f.follower.FollowSpeed = 10.0f;
  f.host.RunFrames(60);
  EXPECT_NEAR(f.follower.Distance(), 10.0, 0.01);
}

TEST(SplineFollower, StandsStillOnceItsSplineIsDestroyed) {
  RideFixture f;
  f.follower.FollowSpeed = 10.0f;
  f.host.RunFrames(5);
  f.trackNode.Destroy();
  // Destroy takes effect at the end of a frame, so the resting position is read only after this
  // one; the follower may still ride during it.
  f.host.RunFrame();  // the track goes at the end of this frame
  const Vec3 where = f.holder.Position();
  f.host.RunFrames(5);
  // The follower gives null here instead of a pointer to the destroyed spline.
  EXPECT_EQ(f.follower.GetSpline(), nullptr);
  ExpectNear(f.holder.Position(), where, 1e-6f);
}

// -- junctions --

TEST(SplineFollower, RidingThroughAJunctionReportsItOnceWithTheJoinedPoint) {
  RideFixture f;
  SplineJunction& fork = f.JunctionAt("Fork", f.track, 3);
  f.follower.FollowSpeed = 8.5f;
  f.host.RunFrames(300);  // through the fork and to the end
  ASSERT_EQ(f.reports.size(), 1u);
  // The outer list counts how often the event was raised, the inner one the junctions handed over
  // in a single raise.
  ASSERT_EQ(f.reports[0].size(), 1u);
  EXPECT_EQ(f.reports[0][0].Junction, &fork);
  EXPECT_EQ(f.reports[0][0].PointIndex, 3);
  EXPECT_EQ(f.reports[0][0].Junction->GetNode().Name(), "Fork");
}

TEST(SplineFollower, ReportsTheJunctionOnTheFrameItRidesPastThePoint) {
  RideFixture f;
  f.JunctionAt("Fork", f.track, 5);
  f.follower.FollowSpeed = 8.5f;
  const double junctionPercent = f.track.PointPercent(5);
  while (f.reports.empty()) {
    const double before = f.follower.Percent();
    f.host.RunFrame();
    if (!f.reports.empty()) {
      // The point must lie past the position before the frame and at or before the position after
      // it: landing exactly on a junction counts as passing it.
      EXPECT_LT(before, junctionPercent);
      EXPECT_GE(f.follower.Percent(), junctionPercent);
    }
    // Ends the loop if no report ever comes. Point 5 is about 50 units along, some 355 frames at
    // this speed, well within the limit.
    ASSERT_LT(f.world.GetTime().FrameCount, 1000);
  }
}

TEST(SplineFollower, JumpsReportNoJunctionUnlessAsked) {
  RideFixture f;
  f.JunctionAt("Fork", f.track, 3);
  f.follower.SetPercent(0.8);  // straight over the fork
  f.follower.SetPercent(0.1);
  // The third silent jump over the fork at 0.3, after 0 to 0.8 and 0.8 to 0.1. Putting the
  // follower on a spline counts as a jump even when it is the same spline.
  f.follower.SetSpline(&f.track, 0.9);
  EXPECT_TRUE(f.reports.empty());
  // The second argument asks for the junctions between the old and new positions to be reported.
  f.follower.SetPercent(0.1, true);  // back over it, asking
  ASSERT_EQ(f.reports.size(), 1u);
  EXPECT_EQ(f.reports[0][0].PointIndex, 3);
}

TEST(SplineFollower, OneLongStepReportsEveryJunctionInTheOrderMet) {
  struct Case {
    SplineDirection direction;
    double start;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {SplineDirection::Forward, 0.0, {2, 6, 7}},
      {SplineDirection::Backward, 1.0, {7, 6, 2}},
  };
  for (const Case& c : cases) {
    RideFixture f;
    f.JunctionAt("A", f.track, 7);  // linked out of order on purpose
    f.JunctionAt("B", f.track, 2);
    f.JunctionAt("C", f.track, 6);
    f.follower.Direction = c.direction;
    f.follower.SetPercent(c.start);
    // One step as long as the whole track, so all three junctions fall within it.
    f.follower.Move(f.track.Length());
    // They arrive together in one raise, ordered by the way ridden and not by when they were
    // linked.
    ASSERT_EQ(f.reports.size(), 1u);
    std::vector<int> met;
    for (const JunctionPass& pass : f.reports[0]) met.push_back(pass.PointIndex);
    EXPECT_EQ(met, c.expected);
  }
}

TEST(SplineFollower, StartingOnAJunctionPointDoesNotReportIt) {
  RideFixture f;
  f.JunctionAt("Start", f.track, 0);
  f.follower.FollowSpeed = 8.5f;
  f.host.RunFrames(30);
  // The starting position does not count as passed, while the arriving one does, so a junction at
  // the boundary between two steps is not reported twice.
  EXPECT_TRUE(f.reports.empty());
}

TEST(SplineFollower, InactiveOrDestroyedJunctionsAreNotReported) {
  RideFixture f;
  SplineJunction& hidden = f.JunctionAt("Hidden", f.track, 2);
  // Three ways for a junction to be out of play: its node inactive, its node destroyed, or the
  // component disabled.
  hidden.GetNode().SetActive(false);
  SplineJunction& gone = f.JunctionAt("Gone", f.track, 4);
  gone.GetNode().Destroy();
  SplineJunction& off = f.JunctionAt("Off", f.track, 6);
  off.SetEnabled(false);
  f.host.RunFrame();  // the destroyed one goes at the end of this frame
  f.follower.FollowSpeed = 20.0f;
  f.host.RunFrames(400);
  EXPECT_TRUE(f.reports.empty());
  // 400 frames at 20 units a second are 133 units, more than the track's length. Having reached
  // the end shows the follower did ride past all three places.
  EXPECT_EQ(f.ends, 1);
}

// A fork: the trunk runs along +z to its last point; the left branch leaves toward -x, the right
// toward +x, each from its first point; connections 0, 1, 2 = trunk, left, right.
struct ForkFixture : RideFixture {
  Node& leftNode = world.CreateNode("Left");
  Spline& left = leftNode.AddComponent<Spline>();
  Node& rightNode = world.CreateNode("Right");
  Spline& right = rightNode.AddComponent<Spline>();
  // Null until the constructor body runs, since the branches need their points before they are
  // joined.
  SplineJunction* fork = nullptr;

  ForkFixture() : RideFixture({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}) {
    left.SetPoints({{0, 0, 30}, {-2, 0, 40}, {-6, 0, 50}, {-8, 0, 60}});
    right.SetPoints({{0, 0, 30}, {2, 0, 40}, {6, 0, 50}, {8, 0, 60}});
    // The order of these joins sets the connection numbers that SwitchAtJunction takes, so
    // changing it would send riders down another branch.
    fork = &JunctionAt("Fork", track, 3);
    fork->AddConnection(left, 0);
    fork->AddConnection(right, 0);
  }
};

TEST(SplineFollower, SwitchingAtAJunctionCarriesTheDistancePastItOntoTheBranch) {
  for (int connection : {1, 2}) {
    SCOPED_TRACE(connection);
    ForkFixture f;
    Spline& branch = connection == 1 ? f.left : f.right;
    // Negative means the handler has not run; the check after the ride relies on it.
    double pastJunction = -1.0;
    f.follower.OnJunctionPassed.Subscribe([&](const std::vector<JunctionPass>& passed) {
      // Measured before switching, while the follower's percent still refers to the trunk. After
      // the switch it refers to the branch.
      pastJunction = f.track.CalculateLength(f.track.PointPercent(passed[0].PointIndex), f.follower.Percent());
      EXPECT_TRUE(f.follower.SwitchAtJunction(passed[0], connection));
    });
    f.follower.SetPercent(0.95);  // 1.5 units before the fork
    f.follower.FollowSpeed = 9.0f;
    // Each frame covers 0.15 units, so the 1.5 units to the fork take ten frames and the other ten
    // are spent on the branch.
    f.host.RunFrames(20);  // 3 units: the fork is passed on frame 10
    ASSERT_GE(pastJunction, 0.0);
    EXPECT_EQ(f.follower.GetSpline(), &branch);
    EXPECT_EQ(f.ends, 0);  // the trunk's end is not the ride's end
    // 3 units ridden in all: 1.5 on the trunk, the rest on the branch.
    EXPECT_NEAR(f.follower.Distance(), 1.5, 1e-3);
    // The branch starts at the fork and bends little so early on, so the straight distance from
    // there is close to the distance ridden.
    EXPECT_NEAR(glm::length(f.holder.Position() - Vec3(0, 0, 30)), 1.5f, 0.01f);
    // The sign of x tells the branches apart: left runs toward -x, right toward +x.
    EXPECT_EQ(f.holder.Position().x > 0.0f, connection == 2);
  }
}

TEST(SplineFollower, SwitchingToAMissingConnectionStaysOnTheTrack) {
  ForkFixture f;
  LogCapture log;
  log.SetQuiet(true);
  // Built by hand, since the switch needs only the junction and the point, not a real ride through
  // it.
  const JunctionPass pass{f.fork, 3};
  f.follower.SetPercent(1.0);
  // The fork has connections 0 to 2. Asking for 5 returns false, logs the reason and leaves the
  // follower on the trunk.
  EXPECT_FALSE(f.follower.SwitchAtJunction(pass, 5));
  EXPECT_EQ(f.follower.GetSpline(), &f.track);
  EXPECT_TRUE(log.ContainsSubstring("has no connection 5"));
}

TEST(SplineJunction, WarnsAtStartWhenAJoinedPointLiesOffItsIndexShare) {
  RideFixture f({{0, 0, 0}, {0, 0, 1}, {0, 0, 50}});  // point 1 sits at 1/50, not 1/2
  LogCapture log;
  log.SetQuiet(true);
  f.JunctionAt("Odd", f.track, 1);
  // The spline has three points, so index 9 joins nothing; this gets a message of its own.
  f.JunctionAt("Beyond", f.track, 9);
  // The junctions check themselves when they start, which happens in this frame, so the log has to
  // be capturing before it.
  f.host.RunFrame();
  EXPECT_TRUE(log.ContainsSubstring("SplineJunction 'Odd': point 1 of spline 'Track' lies at"));
  EXPECT_TRUE(log.ContainsSubstring("SplineJunction 'Beyond': connection 0 joins point 9"));
  // In ByPoint mode the same track is fine.
  log.Clear();
  // Point 1 now counts as 1/2 whatever its distance along the track, so a junction added from here
  // on has nothing to warn about.
  f.track.SetPercentMode(SplinePercentMode::ByPoint);
  f.JunctionAt("Even", f.track, 1);
  f.host.RunFrame();
  EXPECT_FALSE(log.ContainsSubstring("'Even'"));
}

}  // namespace
}  // namespace quiver
