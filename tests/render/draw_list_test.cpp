#include <gtest/gtest.h>

#include "engine/graphics/MeshBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "render/CameraMatrices.h"
#include "render/DrawList.h"

namespace quiver {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  MeshRenderer& Add(MeshKind kind, Material material, Vec3 position, Node* parent = nullptr) {
    Node& n = world.CreateNode("Thing", parent);
    n.SetLocalPosition(position);
    return n.AddComponent<MeshRenderer>(kind, material);
  }
  DrawList Build() {
    DrawList list;
    BuildDrawList(world, camera, list);
    return list;
  }
  World world;
  CameraState camera{Vec3(0, 5, -10), QuatIdentity(), 60.0f, 0.3f, 500.0f};
};

TEST_F(DrawListTest, EqualMeshAndMaterialShareOneBatchWhateverTheirCount) {
  for (int i = 0; i < 300; ++i) Add(MeshKind::Arrow, {}, Vec3(static_cast<float>(i), 0, 0));
  for (int i = 0; i < 5; ++i) Add(MeshKind::Box, {Vec3(1, 0, 0)}, Vec3(0, 0, static_cast<float>(i)));
  for (int i = 0; i < 300; ++i) Add(MeshKind::Arrow, {}, Vec3(0, static_cast<float>(i), 0));
  const DrawList list = Build();
  ASSERT_EQ(list.Opaque().size(), 2u);
  EXPECT_EQ(list.Opaque()[0].Kind, MeshKind::Arrow);
  EXPECT_EQ(list.Opaque()[0].Instances.size(), 600u);
  EXPECT_EQ(list.Opaque()[1].Instances.size(), 5u);
  // Instances keep hierarchy order.
  EXPECT_FLOAT_EQ(list.Opaque()[0].Instances[299].Translation().x, 299.0f);
  EXPECT_FLOAT_EQ(list.Opaque()[0].Instances[300].Translation().y, 0.0f);
  EXPECT_FLOAT_EQ(list.Opaque()[0].Instances[301].Translation().y, 1.0f);
}

TEST_F(DrawListTest, MaterialsThatDifferInAnyWaySplitBatches) {
  const Material cases[] = {{Vec3(1), 1.0f, true}, {Vec3(1, 0.5f, 1), 1.0f, true}, {Vec3(1), 1.0f, false}};
  for (const Material& m : cases) Add(MeshKind::Sphere, m, Vec3(0));
  Add(MeshKind::Cone, cases[0], Vec3(0));
  EXPECT_EQ(Build().Opaque().size(), 4u);
}

// Each copy carries its surface's colour, opacity and lighting to the GPU (a draw sets no colour
// of its own), so a copy put in the wrong batch or given another's colour shows here.
TEST_F(DrawListTest, EveryCopyCarriesItsSurfacesColourOpacityAndLighting) {
  const Material cases[] = {{Vec3(0.2f, 0.4f, 0.6f), 1.0f, true},
                            {Vec3(0.9f, 0.1f, 0.0f), 1.0f, false},
                            {Vec3(0.3f, 0.6f, 1.0f), 0.45f, true},
                            {Vec3(1.0f, 1.0f, 0.5f), 0.25f, false}};
  for (int copy = 0; copy < 2; ++copy) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      Add(MeshKind::Box, cases[i], Vec3(static_cast<float>(i), 0, 10.0f + static_cast<float>(i + 4 * copy)));
    }
  }
  const DrawList list = Build();
  size_t seen = 0;
  for (const auto* batches : {&list.Opaque(), &list.Transparent()}) {
    for (const DrawBatch& batch : *batches) {
      for (const DrawInstance& instance : batch.Instances) {
        const Material& m = cases[static_cast<size_t>(instance.Translation().x)];
        SCOPED_TRACE(instance.Translation().x);
        EXPECT_EQ(batch.Surface, m);
        EXPECT_EQ(Vec3(instance.Tint), m.Color);
        EXPECT_EQ(std::abs(instance.Tint.a), m.Opacity);
        EXPECT_EQ(instance.Lit(), m.Lit);
        ++seen;
      }
    }
  }
  EXPECT_EQ(seen, 2 * std::size(cases));
}

TEST_F(DrawListTest, GlassIsDrawnFarToNearAndNeverMixedWithOpaque) {
  const Material red{Vec3(1, 0, 0), 0.5f, true};
  const Material blue{Vec3(0, 0, 1), 0.5f, true};
  Add(MeshKind::Box, red, Vec3(0, 0, 10));
  Add(MeshKind::Box, blue, Vec3(0, 0, 30));
  Add(MeshKind::Box, red, Vec3(0, 0, 20));
  Add(MeshKind::Box, red, Vec3(0, 0, 25));
  Add(MeshKind::Box, {}, Vec3(0, 0, 5));
  const DrawList list = Build();
  ASSERT_EQ(list.Opaque().size(), 1u);
  // Far to near: blue 30, then red 25 and 20 together, then red 10 (after them in depth order,
  // and in the same batch as its red neighbours since nothing lies between).
  ASSERT_EQ(list.Transparent().size(), 2u);
  EXPECT_EQ(list.Transparent()[0].Surface, blue);
  ASSERT_EQ(list.Transparent()[1].Instances.size(), 3u);
  EXPECT_FLOAT_EQ(list.Transparent()[1].Instances[0].Translation().z, 25.0f);
  EXPECT_FLOAT_EQ(list.Transparent()[1].Instances[2].Translation().z, 10.0f);
}

TEST_F(DrawListTest, InactiveNodesDisabledRenderersAndInvisibleGlassAreLeftOut) {
  Node& hidden = world.CreateNode("Hidden");
  Add(MeshKind::Box, {}, Vec3(0), &hidden);
  hidden.SetActive(false);
  Add(MeshKind::Sphere, {}, Vec3(0)).SetEnabled(false);
  Add(MeshKind::Cone, {Vec3(1), 0.0f, true}, Vec3(0));
  Add(MeshKind::Custom, {}, Vec3(0));  // no mesh given
  Add(MeshKind::Capsule, {}, Vec3(0));
  const DrawList list = Build();
  ASSERT_EQ(list.Opaque().size(), 1u);
  EXPECT_EQ(list.Opaque()[0].Kind, MeshKind::Capsule);
  EXPECT_TRUE(list.Transparent().empty());
}

TEST_F(DrawListTest, ShadowsLieUnderTheirCastersAndFadeWithHeight) {
  struct Case {
    float Height;
    bool Expected;
  };
  const Case cases[] = {{0.5f, true}, {3.0f, true}, {10.0f, false}};
  for (const Case& c : cases) {
    auto& r = Add(MeshKind::Arrow, {}, Vec3(2, c.Height, 7));
    r.CastsShadow = true;
  }
  Add(MeshKind::Arrow, {}, Vec3(0, 0.5f, 0));  // casts none
  const DrawList list = Build();
  ASSERT_EQ(list.Shadows().size(), 2u);
  EXPECT_FLOAT_EQ(list.Shadows()[0].X, 2.0f);
  EXPECT_FLOAT_EQ(list.Shadows()[0].Z, 7.0f);
  EXPECT_GT(list.Shadows()[0].Strength, list.Shadows()[1].Strength);
}

TEST_F(DrawListTest, CustomMeshesBatchByTheirOwnMesh) {
  auto a = std::make_shared<MeshData>(mesh::Box());
  auto b = std::make_shared<MeshData>(mesh::Box());
  for (auto* m : {&a, &b, &a}) world.CreateNode("Custom").AddComponent<MeshRenderer>(*m);
  const DrawList list = Build();
  ASSERT_EQ(list.Opaque().size(), 2u);
  EXPECT_EQ(list.Opaque()[0].Instances.size(), 2u);
}

TEST_F(DrawListTest, TheEnvironmentComesFromTheSceneOrDefaults) {
  EXPECT_FLOAT_EQ(Build().Environment().FogEnd, EnvironmentSettings{}.FogEnd);
  EnvironmentSettings look;
  look.FogEnd = 77.0f;
  world.CreateNode("Look").AddComponent<Environment>(look);
  EXPECT_FLOAT_EQ(Build().Environment().FogEnd, 77.0f);
}

TEST(CameraMatrices, PlusXIsOnTheRightAndPlusYAtTheTopLookingForward) {
  const CameraState camera{Vec3(0), QuatIdentity(), 60.0f, 0.3f, 100.0f};
  const Vec2 picture(1080, 1920);
  struct Case {
    Vec3 World;
    bool Right;
    bool Top;
  };
  const Case cases[] = {{{1, 0.1f, 5}, true, true}, {{-1, 0.1f, 5}, false, true}, {{1, -0.1f, 5}, true, false}};
  for (const Case& c : cases) {
    Vec3 screen;
    ASSERT_TRUE(WorldToScreen(camera, picture, c.World, screen));
    EXPECT_EQ(screen.x > 540.0f, c.Right);
    EXPECT_EQ(screen.y > 960.0f, c.Top);
    EXPECT_FLOAT_EQ(screen.z, 5.0f);
  }
  Vec3 screen;
  EXPECT_FALSE(WorldToScreen(camera, picture, Vec3(0, 0, -5), screen));
}

TEST(CameraMatrices, ATurnedCameraSeesWhatLiesInItsDirection) {
  // Turned to look along +x: a point ahead on +x lands in the middle of the picture.
  const CameraState camera{Vec3(0), LookRotation(Vec3(1, 0, 0)), 60.0f, 0.3f, 100.0f};
  Vec3 screen;
  ASSERT_TRUE(WorldToScreen(camera, Vec2(100, 100), Vec3(10, 0, 0), screen));
  EXPECT_NEAR(screen.x, 50.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
  // ...and +z (its left) lands on the left.
  ASSERT_TRUE(WorldToScreen(camera, Vec2(100, 100), Vec3(10, 0, 2), screen));
  EXPECT_LT(screen.x, 50.0f);
}

}  // namespace
}  // namespace quiver
