/*
 * Checks how a world's renderers become batches of instances, glass and shadows, and how a camera
 * maps world points onto the picture. Most draw list tests add nodes to the fixture's world, build
 * a new list and inspect its opaque, transparent and shadow parts. Two others build into a list
 * that is kept between builds and compare it with a fresh one, since a reused list may hold on to
 * what it found earlier. The camera tests need no world at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "engine/graphics/MeshBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "render/CameraMatrices.h"
#include "render/DrawList.h"

namespace quiver {
namespace {

// Holds one world and a camera at z = -10 with no rotation, so it looks along +z and a larger z
// means farther away.
class DrawListTest : public ::testing::Test {
 protected:
  // The returned reference lets a test change the renderer after it was added; its node is reached
  // through GetNode.
  MeshRenderer& Add(MeshKind kind, Material material, Vec3 position, Node* parent = nullptr) {
    Node& n = world.CreateNode("Thing", parent);
    n.SetLocalPosition(position);
    return n.AddComponent<MeshRenderer>(kind, material);
  }
  // Starts from an empty list on each call, so nothing carries over from an earlier build. That
  // makes it the reference for lists that are reused.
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
  // These arrows join the first batch although boxes were added in between. The first group varies
  // x and this one varies y, so copy 299 has x = 299, copy 300 starts over at y = 0 and copy 301
  // has y = 1.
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
  // The second differs from the first only in green and the third only in lighting. With the cone,
  // which repeats the first material on another mesh, that makes four batches.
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
      // The x position doubles as the index of the material, which is how the check below finds
      // what each copy should carry. The z values interleave the two glass materials in depth: 12
      // and 16 for one, 13 and 17 for the other.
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
        // The sign of the tint's alpha is not part of the opacity, so only its magnitude is
        // compared.
        EXPECT_EQ(std::abs(instance.Tint.a), m.Opacity);
        EXPECT_EQ(instance.Lit(), m.Lit);
        ++seen;
      }
    }
  }
  // Without this count the loops would also pass on empty lists. Four materials in two copies give
  // 8.
  EXPECT_EQ(seen, 2 * std::size(cases));
}

TEST_F(DrawListTest, GlassIsDrawnFarToNearAndNeverMixedWithOpaque) {
  const Material red{Vec3(1, 0, 0), 0.5f, true};
  const Material blue{Vec3(0, 0, 1), 0.5f, true};
  Add(MeshKind::Box, red, Vec3(0, 0, 10));
  Add(MeshKind::Box, blue, Vec3(0, 0, 30));
  Add(MeshKind::Box, red, Vec3(0, 0, 20));
  Add(MeshKind::Box, red, Vec3(0, 0, 25));
  // The default material is opaque, so this box must stay out of the glass batches even though it
  // is the nearest.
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
  // The renderer itself stays enabled; it is left out because its parent is inactive.
  Add(MeshKind::Box, {}, Vec3(0), &hidden);
  hidden.SetActive(false);
  Add(MeshKind::Sphere, {}, Vec3(0)).SetEnabled(false);
  // Zero opacity must put the cone in neither list, not in the transparent one.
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
  // The caster at height 10 is too high to leave a shadow, so two blobs remain from the three that
  // cast. They follow the order of adding, which puts the lower and therefore stronger one first.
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
  // The two meshes have equal contents but are separate objects. Batching goes by the object, so a
  // gets two copies and b gets one, rather than all three sharing a batch.
  for (auto* m : {&a, &b, &a}) world.CreateNode("Custom").AddComponent<MeshRenderer>(*m);
  const DrawList list = Build();
  ASSERT_EQ(list.Opaque().size(), 2u);
  EXPECT_EQ(list.Opaque()[0].Instances.size(), 2u);
}

TEST_F(DrawListTest, TheEnvironmentComesFromTheSceneOrDefaults) {
  // No node carries an Environment yet, so the defaults must show.
  EXPECT_FLOAT_EQ(Build().Environment().FogEnd, EnvironmentSettings{}.FogEnd);
  EnvironmentSettings look;
  look.FogEnd = 77.0f;
  world.CreateNode("Look").AddComponent<Environment>(look);
  EXPECT_FLOAT_EQ(Build().Environment().FogEnd, 77.0f);
}

// Two lists hold the same draws: batches of the same meshes and surfaces, copies in the same order
// with the same bytes, the same shadows.
void ExpectSameDraws(const DrawList& kept, const DrawList& fresh) {
  // A fatal assertion leaves only the function it is in. A size mismatch therefore ends this
  // lambda before any index runs past the shorter list, and the remaining comparisons still run.
  const auto sameBatches = [](const std::vector<DrawBatch>& a, const std::vector<DrawBatch>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a[i].Kind, b[i].Kind);
      EXPECT_EQ(a[i].Mesh, b[i].Mesh);
      EXPECT_EQ(a[i].Surface, b[i].Surface);
      ASSERT_EQ(a[i].Instances.size(), b[i].Instances.size());
      for (size_t k = 0; k < a[i].Instances.size(); ++k) {
        // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 counts as a
        // difference.
        EXPECT_EQ(std::memcmp(&a[i].Instances[k], &b[i].Instances[k], sizeof(DrawInstance)), 0) << "copy " << k;
      }
    }
  };
  sameBatches(kept.Opaque(), fresh.Opaque());
  sameBatches(kept.Transparent(), fresh.Transparent());
  ASSERT_EQ(kept.Shadows().size(), fresh.Shadows().size());
  for (size_t k = 0; k < kept.Shadows().size(); ++k) {
    EXPECT_EQ(std::memcmp(&kept.Shadows()[k], &fresh.Shadows()[k], sizeof(ShadowBlob)), 0) << "shadow " << k;
  }
}

// A list built frame after frame keeps the renderers it found while the tree keeps its shape:
// after each change, in turn, it must draw exactly what a list built for the first time draws.
TEST_F(DrawListTest, AListBuiltEveryFrameFollowsEveryChangeOfTheTree) {
  MeshRenderer& a = Add(MeshKind::Box, {}, Vec3(0, 0, 1));
  MeshRenderer& b = Add(MeshKind::Box, {}, Vec3(0, 0, 2));
  b.CastsShadow = true;
  Node& group = world.CreateNode("Group");
  MeshRenderer& c = Add(MeshKind::Sphere, {Vec3(1), 0.5f, true}, Vec3(0, 0, 3), &group);
  DrawList kept;
  // This first build fills the list, so each change below meets one that already has something to
  // go stale.
  BuildDrawList(world, camera, kept);
  struct Case {
    const char* What;
    std::function<void()> Change;
  };
  // The changes build on each other and must stay in this order. The group has to be off when a
  // renderer is added under it, and b is destroyed last because earlier cases still use it.
  const Case cases[] = {
      {"a renderer added on a node of its own", [&] { Add(MeshKind::Cone, {}, Vec3(1, 0, 0)); }},
      {"a second renderer on a node", [&] { a.GetNode().AddComponent<MeshRenderer>(MeshKind::Capsule); }},
      {"a group switched off", [&] { group.SetActive(false); }},
      {"a renderer added under the switched-off group", [&] { Add(MeshKind::Cone, {}, Vec3(2, 0, 0), &group); }},
      {"the group switched on again", [&] { group.SetActive(true); }},
      {"a renderer disabled", [&] { b.SetEnabled(false); }},
      {"a renderer enabled again", [&] { b.SetEnabled(true); }},
      {"a node moved to another parent (drawn in another order)", [&] { a.GetNode().SetParent(&group); }},
      {"a node moved in place", [&] { c.GetNode().SetLocalPosition(Vec3(4, 0, 0)); }},
      {"a surface and a shadow changed", [&] { c.Surface.Color = Vec3(1, 0, 0); c.CastsShadow = true; }},
      {"a renderer's shape changed", [&] { b.Kind = MeshKind::Arrow; }},
      {"a node destroyed", [&] { b.GetNode().Destroy(); world.Frame(1.0f / 60.0f); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.What);
    each.Change();
    BuildDrawList(world, camera, kept);
    // Build walks the same world into a new list, so any difference comes from what the kept one
    // remembered.
    ExpectSameDraws(kept, Build());
  }
}

// A new world can take a gone one's place in memory and reach the same structure stamp: what a
// list kept from the old one must not be drawn for it.
TEST(DrawListWorlds, ANewWorldInAGoneOnesPlaceIsLookedAtAfresh) {
  const CameraState camera{Vec3(0, 5, -10), QuatIdentity(), 60.0f, 0.3f, 500.0f};
  DrawList kept;
  // The optional holds its world inside itself, so a second emplace constructs the new world at
  // the same address as the old one.
  std::optional<World> world;
  world.emplace();
  for (int i = 0; i < 3; ++i) world->CreateNode("Old").AddComponent<MeshRenderer>(MeshKind::Box);
  BuildDrawList(*world, camera, kept);
  const uint64_t stamp = world->StructureStamp();
  world.reset();
  world.emplace();  // the same storage
  // One sphere in place of three boxes differs in both mesh and count, so leftovers from the old
  // world cannot pass unnoticed.
  world->CreateNode("New").AddComponent<MeshRenderer>(MeshKind::Sphere);
  while (world->StructureStamp() < stamp) world->NoteStructureChange();
  // The loop above can only raise the stamp. If the new world had already gone past the old value,
  // the case under test would not arise, so the test stops here.
  ASSERT_EQ(world->StructureStamp(), stamp);
  BuildDrawList(*world, camera, kept);
  DrawList fresh;
  BuildDrawList(*world, camera, fresh);
  ExpectSameDraws(kept, fresh);
}

TEST(CameraMatrices, PlusXIsOnTheRightAndPlusYAtTheTopLookingForward) {
  const CameraState camera{Vec3(0), QuatIdentity(), 60.0f, 0.3f, 100.0f};
  const Vec2 picture(1080, 1920);
  struct Case {
    Vec3 World;
    bool Right;
    bool Top;
  };
  // The middle of the 1080 by 1920 picture is (540, 960). Screen y grows upwards, so a point above
  // the axis lands beyond 960. The returned z is the distance ahead of the camera, 5 for all three
  // points.
  const Case cases[] = {{{1, 0.1f, 5}, true, true}, {{-1, 0.1f, 5}, false, true}, {{1, -0.1f, 5}, true, false}};
  for (const Case& c : cases) {
    Vec3 screen;
    ASSERT_TRUE(WorldToScreen(camera, picture, c.World, screen));
    EXPECT_EQ(screen.x > 540.0f, c.Right);
    EXPECT_EQ(screen.y > 960.0f, c.Top);
    EXPECT_FLOAT_EQ(screen.z, 5.0f);
  }
  Vec3 screen;
  // A point behind the camera has no place on the picture, which is reported by the return value.
  EXPECT_FALSE(WorldToScreen(camera, picture, Vec3(0, 0, -5), screen));
}

TEST(CameraMatrices, ATurnedCameraSeesWhatLiesInItsDirection) {
  // Turned to look along +x: a point ahead on +x lands in the middle of the picture.
  const CameraState camera{Vec3(0), LookRotation(Vec3(1, 0, 0)), 60.0f, 0.3f, 100.0f};
  Vec3 screen;
  ASSERT_TRUE(WorldToScreen(camera, Vec2(100, 100), Vec3(10, 0, 0), screen));
  // Straight ahead means the middle of the 100 by 100 picture, (50, 50). The tolerance absorbs
  // rounding in the rotation.
  EXPECT_NEAR(screen.x, 50.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
  // ...and +z (its left) lands on the left.
  ASSERT_TRUE(WorldToScreen(camera, Vec2(100, 100), Vec3(10, 0, 2), screen));
  EXPECT_LT(screen.x, 50.0f);
}

}  // namespace
}  // namespace quiver
