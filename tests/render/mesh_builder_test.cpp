#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/MeshBuilder.h"
#include "engine/graphics/TrackRibbon.h"

namespace quiver {
namespace {

struct Bounds {
  Vec3 Min{1e9f};
  Vec3 Max{-1e9f};
};

Bounds BoundsOf(const MeshData& m) {
  Bounds b;
  for (const Vec3& p : m.Positions) {
    b.Min = glm::min(b.Min, p);
    b.Max = glm::max(b.Max, p);
  }
  return b;
}

void ExpectWellFormed(const MeshData& m, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(m.Indices.empty());
  EXPECT_EQ(m.Indices.size() % 3, 0u);
  EXPECT_EQ(m.Normals.size(), m.Positions.size());
  EXPECT_EQ(m.Colors.size(), m.Positions.size());
  for (uint16_t i : m.Indices) ASSERT_LT(i, m.Positions.size());
  for (const Vec3& n : m.Normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

struct ClosedShapeCase {
  const char* Name;
  MeshKind Kind;
  Vec3 HalfExtent;  // the documented size, centred on the origin
};

const ClosedShapeCase CLOSED_SHAPES[] = {
    {"Box", MeshKind::Box, {0.5f, 0.5f, 0.5f}},         {"Sphere", MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
    {"Capsule", MeshKind::Capsule, {0.5f, 1.0f, 0.5f}}, {"Cylinder", MeshKind::Cylinder, {0.5f, 1.0f, 0.5f}},
    {"Cone", MeshKind::Cone, {0.5f, 0.5f, 0.5f}},
};

TEST(MeshBuilder, ClosedShapesHaveTheirDocumentedSizeAndEveryFaceLooksOutwards) {
  for (const ClosedShapeCase& c : CLOSED_SHAPES) {
    SCOPED_TRACE(c.Name);
    const MeshData m = mesh::BuiltIn(c.Kind);
    ExpectWellFormed(m, c.Name);
    const Bounds b = BoundsOf(m);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.Max[axis], c.HalfExtent[axis], 0.02f);
      EXPECT_NEAR(b.Min[axis], -c.HalfExtent[axis], 0.02f);
    }
    // Convex shapes around the origin: a face that winds the wrong way, or whose normal points
    // inwards, would vanish under back-face culling or light from the wrong side.
    for (size_t i = 0; i < m.Indices.size(); i += 3) {
      const Vec3 a = m.Positions[m.Indices[i]], bb = m.Positions[m.Indices[i + 1]], cc = m.Positions[m.Indices[i + 2]];
      const Vec3 face = glm::cross(bb - a, cc - a);
      if (glm::length(face) < 1e-7f) continue;
      const Vec3 centre = (a + bb + cc) / 3.0f;
      ASSERT_GT(glm::dot(face, centre), 0.0f) << "triangle " << i / 3 << " winds inwards";
      ASSERT_GT(glm::dot(m.Normals[m.Indices[i]], centre), 0.0f) << "triangle " << i / 3 << " has an inward normal";
    }
  }
}

TEST(MeshBuilder, ArrowPointsAlongForwardWithColouredPartsAndAHeadAtTheFront) {
  const MeshData m = mesh::Arrow();
  ExpectWellFormed(m, "Arrow");
  const Bounds b = BoundsOf(m);
  EXPECT_NEAR(b.Max.z, 0.5f, 0.01f);
  EXPECT_NEAR(b.Min.z, -0.5f, 0.03f);
  EXPECT_LT(b.Max.x - b.Min.x, 0.15f);
  // The frontmost vertex is the metal head (grey); the widest one in the rear half is a fletching
  // vane (red).
  size_t front = 0, back = 0;
  auto radial = [&](size_t i) { return glm::length(Vec2(m.Positions[i].x, m.Positions[i].y)); };
  for (size_t i = 0; i < m.Positions.size(); ++i) {
    if (m.Positions[i].z > m.Positions[front].z) front = i;
    if (m.Positions[i].z < 0.0f && radial(i) > radial(back)) back = i;
  }
  EXPECT_NEAR(m.Colors[front].r, m.Colors[front].b, 0.1f);
  EXPECT_GT(m.Colors[back].r, m.Colors[back].g + 0.5f);
}

TEST(TrackRibbon, FollowsItsCentreLineAtTheGivenWidthThroughABend) {
  std::vector<Vec3> centre;
  for (int i = 0; i <= 40; ++i) {
    const float a = static_cast<float>(i) / 40.0f * 1.5f;  // a quarter turn and more, radius 20
    centre.push_back(Vec3(20.0f - 20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)));
  }
  TrackRibbonStyle style;
  style.Width = 6.0f;
  const MeshData m = BuildTrackRibbon(centre, style);
  ExpectWellFormed(m, "ribbon");
  // Every vertex of the driving surface (normal up, at road height) lies within half the width
  // of the centre line, and both edges are reached.
  float widest = 0.0f;
  for (size_t i = 0; i < m.Positions.size(); ++i) {
    if (m.Normals[i].y < 0.99f || std::abs(m.Positions[i].y) > 1e-4f) continue;
    float nearest = 1e9f;
    for (const Vec3& c : centre) nearest = std::min(nearest, glm::length(m.Positions[i] - c));
    EXPECT_LE(nearest, 3.0f + 0.01f);
    widest = std::max(widest, nearest);
  }
  EXPECT_NEAR(widest, 3.0f, 0.01f);
}

TEST(TrackRibbon, RightSideOfATrackRunningForwardIsPlusX) {
  TrackRibbonStyle style;
  style.Width = 4.0f;
  style.SurfaceColor = Vec4(1, 0, 0, 1);
  style.SurfaceAltColor = Vec4(1, 0, 0, 1);
  const MeshData m = BuildTrackRibbon({Vec3(0, 0, 0), Vec3(0, 0, 10)}, style);
  // The surface's corners are at x = +-2 and its triangles face up.
  const Bounds b = BoundsOf(m);
  EXPECT_NEAR(b.Max.x, 2.0f + style.EdgeWidth, 1e-4f);
  EXPECT_NEAR(b.Min.x, -2.0f - style.EdgeWidth, 1e-4f);
  const Vec3 a = m.Positions[m.Indices[0]], c1 = m.Positions[m.Indices[1]], c2 = m.Positions[m.Indices[2]];
  EXPECT_GT(glm::cross(c1 - a, c2 - a).y, 0.0f);
}

TEST(TrackRibbon, TooFewOrRepeatedPointsGiveNoMeshInsteadOfNaNs) {
  EXPECT_TRUE(BuildTrackRibbon({}).Indices.empty());
  EXPECT_TRUE(BuildTrackRibbon({Vec3(1, 0, 1)}).Indices.empty());
  EXPECT_TRUE(BuildTrackRibbon({Vec3(1, 0, 1), Vec3(1, 0, 1), Vec3(1, 0, 1)}).Indices.empty());
  const MeshData m = BuildTrackRibbon({Vec3(0), Vec3(0), Vec3(0, 0, 5), Vec3(0, 0, 5), Vec3(0, 0, 9)});
  ASSERT_FALSE(m.Indices.empty());
  for (const Vec3& p : m.Positions) ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

}  // namespace
}  // namespace quiver
