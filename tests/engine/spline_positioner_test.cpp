// Standing things on the track: a positioner puts its node at a percent or a distance along the
// track, shifted across it in the track's own frame, looking along it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Stands a node beside short tracks and compares its world position and facing with values worked
// out by hand, or with the track's own sample at the same percent. Each test gives the track its
// points, hands it to the positioner, sets a percent or a distance and reads the node back. Where
// the track changes afterwards, a frame is run before the node is read.
void ExpectNear(Vec3 actual, Vec3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Members are built in the order written: the host takes the world, and each component needs its
// node first.
struct PlaceFixture {
  World world;
  HeadlessHost host{world};
  Node& trackNode = world.CreateNode("Track");
  Spline& track = trackNode.AddComponent<Spline>();
  Node& gateRow = world.CreateNode("GateRow");
  SplinePositioner& place = gateRow.AddComponent<SplinePositioner>();
};

// Right is up cross forward, so it turns with the track. In the last case forward is +x and right
// is (0, 0, -1): 0.25 of 40 units, shifted 1.5 to the right, gives (10, 0, -1.5).
TEST(SplinePositioner, PlacesItsNodeAcrossTheTrackInTheTracksOwnFrame) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    double percent;
    Vec3 offset;
    Vec3 expected;
  };
  const Case cases[] = {
      {"along +z, right", {{0, 0, 0}, {0, 0, 100}}, 0.3, {1.5f, 0, 0}, {1.5f, 0, 30}},
      {"along +z, left and up", {{0, 0, 0}, {0, 0, 100}}, 0.5, {-2, 1, 0}, {-2, 1, 50}},
      {"along +x: right is -z", {{0, 0, 0}, {40, 0, 0}}, 0.25, {1.5f, 0, 0}, {10, 0, -1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceFixture f;
    f.track.SetPoints(c.points);
    f.place.SetSpline(&f.track);
    f.place.SetPercent(c.percent);
    f.place.SetOffset(c.offset);
    ExpectNear(f.gateRow.Position(), c.expected, 1e-3f);
    EXPECT_DOUBLE_EQ(f.place.Percent(), c.percent);
    EXPECT_FLOAT_EQ(f.place.Offset().x, c.offset.x);
  }
}

TEST(SplinePositioner, OnABendTheOffsetStandsSquareToTheTrackAndTheNodeLooksAlongIt) {
  PlaceFixture f;
  f.track.SetPoints({{0, 0, 0}, {0, 0, 10}, {6, 0, 18}, {14, 0, 20}});
  f.place.SetSpline(&f.track);
  f.place.SetOffset({1.9f, 0, 0});
  for (double p : {0.2, 0.5, 0.8}) {
    SCOPED_TRACE(p);
    f.place.SetPercent(p);
    const SplineSample at = f.track.Evaluate(p);
    const Vec3 shift = f.gateRow.Position() - at.Position;
    EXPECT_NEAR(glm::length(shift), 1.9f, 1e-4f);
    EXPECT_NEAR(glm::dot(shift, at.Direction), 0.0f, 1e-4f);
    ExpectNear(f.gateRow.Forward(), at.Direction, 1e-4f);
    // Length and dot product would also pass for a shift to the left or upward; comparing with the
    // node's right settles the side.
    ExpectNear(f.gateRow.Right() * 1.9f, shift, 1e-4f);
  }
}

TEST(SplinePositioner, ByDistanceItKeepsItsDistanceAndStillAnswersAPercent) {
  PlaceFixture f;
  f.track.SetPoints({{0, 0, 0}, {0, 0, 80}});
  f.place.SetSpline(&f.track);
  f.place.SetDistance(20.0);
  EXPECT_EQ(f.place.Mode(), SplinePositionMode::Distance);
  EXPECT_NEAR(f.place.Percent(), 0.25, 1e-6);
  // The track grows: the node keeps its distance from the start once the frame notices.
  f.track.SetPoints({{0, 0, 0}, {0, 0, 160}});
  f.host.RunFrame();
  ExpectNear(f.gateRow.Position(), {0, 0, 20}, 1e-3f);
  // The same 20 units are now 20 / 160 of the track, where before they were 20 / 80.
  EXPECT_NEAR(f.place.Percent(), 0.125, 1e-6);
}

TEST(SplinePositioner, WithoutRotationItOnlyMovesTheNode) {
  PlaceFixture f;
  f.track.SetPoints({{0, 0, 0}, {30, 0, 0}});
  // Turned off before a setter can place the node, so the facing checked at the end is still the
  // untouched +z, while the track runs along +x.
  f.place.ApplyRotation = false;
  f.place.SetSpline(&f.track);
  f.place.SetPercent(1.0);
  ExpectNear(f.gateRow.Position(), {30, 0, 0}, 1e-4f);
  ExpectNear(f.gateRow.Forward(), {0, 0, 1}, 1e-6f);
}

}  // namespace
}  // namespace quiver
