#include <gtest/gtest.h>

#include <vector>

#include "render/MeshPages.h"

namespace quiver {
namespace {

constexpr size_t PAGE = MeshPages::VERTICES_PER_PAGE;
constexpr size_t ROOM = MeshPages::INDICES_PER_PAGE;

struct Mesh {
  size_t Vertices;
  size_t Indices;
};

// Every range placed lies inside its page and apart from every other range of that page, and a
// page never holds more than a 16-bit index reaches.
void ExpectApart(const MeshPages& pages, const std::vector<Mesh>& meshes, const std::vector<MeshPages::Range>& at) {
  for (size_t a = 0; a < at.size(); ++a) {
    EXPECT_LE(at[a].FirstVertex + meshes[a].Vertices, PAGE) << "mesh " << a;
    EXPECT_LE(at[a].FirstIndex + meshes[a].Indices, pages.IndexCapacity(at[a].Page)) << "mesh " << a;
    for (size_t b = a + 1; b < at.size(); ++b) {
      if (at[a].Page != at[b].Page) continue;
      const bool verticesApart = at[a].FirstVertex + meshes[a].Vertices <= at[b].FirstVertex ||
                                 at[b].FirstVertex + meshes[b].Vertices <= at[a].FirstVertex;
      const bool indicesApart = at[a].FirstIndex + meshes[a].Indices <= at[b].FirstIndex ||
                                at[b].FirstIndex + meshes[b].Indices <= at[a].FirstIndex;
      EXPECT_TRUE(verticesApart && indicesApart) << "meshes " << a << " and " << b;
    }
  }
}

TEST(MeshPagesTest, MeshesShareAPageUntilItsVerticesOrIndicesRunOut) {
  struct Case {
    const char* What;
    std::vector<Mesh> Meshes;
    std::vector<size_t> Pages;  // the page each mesh lands in
  };
  const std::vector<Case> cases = {
      {"the built-in shapes' copies fit one page", {{1536, 2304}, {11968, 61440}, {9600, 43008}, {512, 768}}, {0, 0, 0, 0}},
      {"a page exactly full", {{PAGE / 2, 6}, {PAGE / 2, 6}, {1, 3}}, {0, 0, 1}},
      {"a mesh too large for what is left goes to a new page, a smaller one still fills the first",
       {{40000, 60}, {30000, 60}, {20000, 60}},
       {0, 1, 0}},
      {"indices run out before vertices", {{100, ROOM - 10}, {100, 20}, {100, 10}}, {0, 1, 0}},
      {"a mesh with more indices than a page holds gets a page as large as it", {{10, 3}, {1000, ROOM + 300}, {10, 3}},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MeshPages pages;
    std::vector<MeshPages::Range> at;
    for (const Mesh& m : c.Meshes) at.push_back(pages.Place(m.Vertices, m.Indices));
    ASSERT_EQ(at.size(), c.Pages.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i].Page, c.Pages[i]) << "mesh " << i;
    ExpectApart(pages, c.Meshes, at);
  }
}

TEST(MeshPagesTest, APageWhoseMeshesAreAllGoneIsFilledAgainFromItsStart) {
  MeshPages pages;
  const MeshPages::Range road = pages.Place(40000, 1000);
  const MeshPages::Range shapes = pages.Place(20000, 1000);
  const MeshPages::Range level = pages.Place(30000, 1000);  // no room left in the first page
  ASSERT_EQ(road.Page, 0u);
  ASSERT_EQ(shapes.Page, 0u);
  ASSERT_EQ(level.Page, 1u);

  // One of two gone: the space stays taken (the other mesh still draws from the page).
  EXPECT_FALSE(pages.Release(road.Page));
  EXPECT_EQ(pages.Place(30000, 10).Page, 1u);
  // Both gone: the whole page is free again, for the next level's meshes.
  EXPECT_TRUE(pages.Release(shapes.Page));
  EXPECT_EQ(pages.UsedVertices(0), 0u);
  const MeshPages::Range next = pages.Place(PAGE, 10);
  EXPECT_EQ(next.Page, 0u);
  EXPECT_EQ(next.FirstVertex, 0u);
  EXPECT_EQ(next.FirstIndex, 0u);
  EXPECT_EQ(pages.PageCount(), 2u);
}

TEST(MeshPagesTest, CopiesOfAMeshCountTheirIndicesFromThePagesStartAndCarryTheirInstanceNumber) {
  MeshData triangle;
  triangle.Positions = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
  triangle.Normals = {Vec3(0, 0, -1), Vec3(0, 0, -1)};  // the third is left out: it points up
  triangle.Colors = {Vec4(1.5f, 0.5f, -1.0f, 1.0f), Vec4(1.0f), Vec4(0.2f, 0.4f, 0.6f, 0.8f)};
  triangle.Indices = {0, 2, 1};
  std::vector<PageVertex> vertices;
  std::vector<uint16_t> indices;
  WritePageCopies(triangle, 2, 100, vertices, indices);

  ASSERT_EQ(vertices.size(), 6u);
  EXPECT_EQ(indices, (std::vector<uint16_t>{100, 102, 101, 103, 105, 104}));
  for (size_t c = 0; c < 2; ++c) {
    for (size_t i = 0; i < 3; ++i) {
      const PageVertex& v = vertices[c * 3 + i];
      EXPECT_EQ(v.Instance, static_cast<float>(c));
      EXPECT_EQ(v.Position[0], triangle.Positions[i].x);
      EXPECT_EQ(v.Position[2], triangle.Positions[i].z);
    }
  }
  EXPECT_EQ(vertices[2].Normal[1], 1.0f);
  EXPECT_EQ(vertices[1].Normal[2], -1.0f);
  // Colours are clamped to 0..1 and rounded to the nearest byte.
  const uint8_t* first = vertices[0].Color;
  EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{255, 128, 0, 255}));
  const uint8_t* third = vertices[5].Color;
  EXPECT_EQ(std::vector<int>(third, third + 4), (std::vector<int>{51, 102, 153, 204}));
}

}  // namespace
}  // namespace quiver
