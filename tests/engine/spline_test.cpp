// The track curve: it passes through its control points, percent and distance agree along its
// length, and lengths, travel, directions and projection answer in world space.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePath.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Works on the curve at two levels: a SplinePath built straight from a list of points, and the
// Spline component on a node, which gets its points through SetPoints. The path tests check
// percent, distance, position and projection against each other, against the control points or
// against a length walked independently; the component tests use straight tracks whose answers can
// be worked out by hand. No frame is run: answers are read directly after the points or the node
// change.
void ExpectNear(Vec3 actual, Vec3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// A winding track with unevenly spaced points, tight bends and a climb: the hard case for an
// arc-length table.
const std::vector<Vec3> CURVY = {
    {0, 0, 0}, {0, 0, 4}, {3, 0, 9}, {8, 1, 10}, {9, 2, 16}, {2, 2, 22}, {-6, 1, 23}, {-7, 0, 40}, {0, 0, 60},
};

// The length along the curve up to each of steps + 1 evenly spaced percents, measured by walking
// the evaluated positions in tiny chords (independent of the curve's own table).
std::vector<double> WalkedDistances(const SplinePath& path, int steps) {
  // Entry k belongs to percent k / steps, so the list starts with 0 and ends with the whole
  // length.
  std::vector<double> walked{0.0};
  Vec3 previous = path.Position(0.0);
  for (int k = 1; k <= steps; ++k) {
    const Vec3 at = path.Position(static_cast<double>(k) / steps);
    walked.push_back(walked.back() + glm::length(at - previous));
    previous = at;
  }
  return walked;
}

// No mode is named here, and the check holds the path to percent being a share of length: at
// percent 0.25 the walked distance has to be a quarter of the whole, give or take 0.1 percent of
// the length.
TEST(SplinePath, PercentAndDistanceAgreeAlongACurvyTrackWithinATenthOfAPercent) {
  const SplinePath path(CURVY);
  constexpr int STEPS = 4000;
  const std::vector<double> walked = WalkedDistances(path, STEPS);
  const double length = walked.back();
  EXPECT_NEAR(path.Length(), length, 0.001 * length);
  double worst = 0.0;
  for (int k = 0; k <= STEPS; ++k) {
    const double percent = static_cast<double>(k) / STEPS;
    worst = std::max(worst, std::abs(walked[static_cast<size_t>(k)] - percent * length));
  }
  EXPECT_LT(worst, 0.001 * length);
}

TEST(SplinePath, DistanceToPercentUndoesPercentToDistance) {
  for (SplinePercentMode mode : {SplinePercentMode::ByLength, SplinePercentMode::ByPoint}) {
    const SplinePath path(CURVY, mode);
    // 0.0625 is 1/16, exact in binary, so the sum lands on 1.0 and the track's end is tested too.
    for (double p = 0.0; p <= 1.0; p += 0.0625) {
      EXPECT_NEAR(path.DistanceToPercent(path.PercentToDistance(p)), p, 1e-9);
    }
  }
}

TEST(SplinePath, PassesThroughEveryControlPointAtItsPercent) {
  for (SplinePercentMode mode : {SplinePercentMode::ByLength, SplinePercentMode::ByPoint}) {
    const SplinePath path(CURVY, mode);
    // A point's percent depends on the mode, so it is asked from the path instead of being
    // computed from the index.
    for (int i = 0; i < path.PointCount(); ++i) {
      SCOPED_TRACE(i);
      ExpectNear(path.Position(path.PointPercent(i)), CURVY[static_cast<size_t>(i)], 1e-3f);
    }
  }
}

TEST(SplinePath, ByPointModePutsEachControlPointAtItsIndexShareAndRunsEvenlyBetween) {
  const SplinePath path(CURVY, SplinePercentMode::ByPoint);
  // Nine points make this 8, so point 2 stands at 2 / 8 = 0.25 and the halfway percent below is
  // 2.5 / 8 = 0.3125.
  const int last = path.PointCount() - 1;
  for (int i = 0; i <= last; ++i) EXPECT_DOUBLE_EQ(path.PointPercent(i), static_cast<double>(i) / last);
  // Halfway between points 2 and 3 in percent is halfway between them in distance.
  const double middle = 2.5 / last;
  EXPECT_NEAR(path.PercentToDistance(middle), 0.5 * (path.PointDistance(2) + path.PointDistance(3)), 1e-9);
}

TEST(SplinePath, AStraightTrackWithUnevenPointsRunsEvenlyWithoutDoublingBack) {
  // The gaps are 5, 55, 1 and 39 units. A curve that overshoots around the 1-unit gap would run
  // backward there, and its direction would no longer be +z.
  const SplinePath path({{0, 0, 0}, {0, 0, 5}, {0, 0, 60}, {0, 0, 61}, {0, 0, 100}});
  EXPECT_NEAR(path.Length(), 100.0, 0.01);
  for (double p = 0.0; p <= 1.0; p += 0.05) {
    ExpectNear(path.Position(p), {0.0f, 0.0f, static_cast<float>(100.0 * p)}, 0.1f);
    ExpectNear(path.Direction(p), {0, 0, 1}, 1e-3f);
  }
}

TEST(SplinePath, ProjectFindsThePercentOfTheNearestTrackPoint) {
  const SplinePath path(CURVY);
  for (double p : {0.0, 0.1, 0.33, 0.5, 0.77, 0.95, 1.0}) {
    SCOPED_TRACE(p);
    const Vec3 on = path.Position(p);
    const Vec3 dir = path.Direction(p);
    // Up cross the track's direction gives a level vector square to it, provided the direction is
    // not vertical. A small shift along it leaves the nearest track point, and so the percent,
    // nearly unchanged.
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
    EXPECT_NEAR(path.Project(on), p, 1e-4);
    EXPECT_NEAR(path.Project(on + 0.3f * side), p, 2e-3);  // a point beside the track
  }
}

TEST(SplinePath, DegenerateTracksAnswerWithoutNaN) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    Vec3 middle;
  };
  const Case cases[] = {
      {"no points", {}, {0, 0, 0}},
      {"one point", {{1, 2, 3}}, {1, 2, 3}},
      {"two points in one place", {{1, 0, 1}, {1, 0, 1}}, {1, 0, 1}},
      {"a repeated point mid-track", {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SplinePath path(c.points);
    ExpectNear(path.Position(0.5), c.middle, 1e-3f);
    const Vec3 dir = path.Direction(0.5);
    // Without two distinct points there is no line to look along, yet a unit vector is still
    // expected. Normalizing a zero vector would give NaN, which EXPECT_NEAR fails on.
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(path.Project({5, 5, 5})));
    // The first three tracks have no length to divide by; the test asks only that the answer is
    // not NaN, not which value it has.
    EXPECT_FALSE(std::isnan(path.DistanceToPercent(3.0)));
  }
}

// -- the Spline component --

struct SplineFixture {
  World world;
  HeadlessHost host{world};
  Node& node = world.CreateNode("Track");
  Spline& track = node.AddComponent<Spline>();
};

TEST(Spline, LengthBetweenPercentsAndTravelAgreeInBothDirections) {
  SplineFixture f;
  f.track.SetPoints({{0, 0, 0}, {0, 0, 25}, {0, 0, 50}, {0, 0, 75}, {0, 0, 100}});
  struct Case {
    double from;
    double distance;
    SplineDirection direction;
    double expected;
  };
  const Case cases[] = {
      {0.0, 25.0, SplineDirection::Forward, 0.25}, {0.5, 10.0, SplineDirection::Forward, 0.6},
      {0.5, 10.0, SplineDirection::Backward, 0.4}, {0.9, 50.0, SplineDirection::Forward, 1.0},   // stops at the end
      {0.1, 50.0, SplineDirection::Backward, 0.0}, {0.3, -10.0, SplineDirection::Forward, 0.2},  // negative goes back
  };
  // On a track 100 units long a percent is units / 100: 0.5 plus 10 units is 0.6, while 0.9 plus
  // 50 units would be 1.4 and is held at 1.0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_NEAR(f.track.Travel(c.from, c.distance, c.direction), c.expected, 1e-4);
  }
  EXPECT_NEAR(f.track.CalculateLength(0.2, 0.7), 50.0, 0.05);
  EXPECT_NEAR(f.track.CalculateLength(0.7, 0.2), 50.0, 0.05);  // either order
  EXPECT_NEAR(f.track.CalculateLength(), 100.0, 0.05);
}

// The direction alone would leave the roll around it open, so all three axes are checked.
TEST(Spline, RotationLooksAlongTheTrackWithYUp) {
  SplineFixture f;
  f.track.SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});  // runs along +x
  const SplineSample s = f.track.Evaluate(0.5);
  ExpectNear(s.Direction, {1, 0, 0}, 1e-4f);
  ExpectNear(s.Rotation * Vec3(0, 0, 1), {1, 0, 0}, 1e-4f);
  ExpectNear(s.Rotation * Vec3(0, 1, 0), {0, 1, 0}, 1e-4f);
  ExpectNear(s.Rotation * Vec3(1, 0, 0), {0, 0, -1}, 1e-4f);  // across the track, to its right
}

TEST(Spline, LocalPointsMoveWithTheirNode) {
  SplineFixture f;
  f.track.SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, SplineSpace::Local);
  const uint64_t before = f.track.Version();
  f.node.SetPosition({5, 0, 100});
  f.node.SetLocalRotation(Euler({0, 90, 0}));  // z now runs along world +x
  // Moving the node counts as a change although SetPoints is not called again. Only a difference
  // is checked, not how far the number moves.
  EXPECT_NE(f.track.Version(), before);
  ExpectNear(f.track.EvaluatePosition(0.5), {15, 0, 100}, 1e-3f);
  ExpectNear(f.track.EvaluateDirection(0.5), {1, 0, 0}, 1e-3f);
  // The yaw takes the local point (0, 0, 20) to (20, 0, 0); adding the node's (5, 0, 100) gives
  // (25, 0, 100).
  ExpectNear(f.track.PointPosition(2), {25, 0, 100}, 1e-3f);
}

TEST(Spline, SamplePointsCoverTheTrackFromStartToEnd) {
  SplineFixture f;
  f.track.SetPoints({{0, 0, 0}, {0, 0, 10}});
  const std::vector<Vec3> points = f.track.SamplePoints(3.0f);
  ASSERT_EQ(points.size(), 5u);  // 0, 3, 6, 9 and the end at 10
  ExpectNear(points[1], {0, 0, 3}, 1e-3f);
  ExpectNear(points.back(), {0, 0, 10}, 1e-4f);
}

}  // namespace
}  // namespace quiver
