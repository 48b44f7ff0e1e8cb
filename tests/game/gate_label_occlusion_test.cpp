// Gate numbers never show through the glass of a nearer gate: on every shipped level, waiting at
// its start and riding straight on, no shown number lies inside a nearer gate's glass, the
// nearest gates' numbers always show, and numbers behind them are hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/run/Door.h"
#include "game/look/GateLabelOcclusion.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/ScreenBox.h"
#include "host/headless/HeadlessHost.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

using GateLabelOcclusionTest = testing::ShippedLevelsTest;

TEST_F(GateLabelOcclusionTest, NoShownGateNumberLiesInsideTheGlassOfANearerGate) {
  int hiddenSeen = 0;
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    TearDown();
    SetUp();
    world->GetSystem<Input>().SetScreenSize({1080.0f, 1920.0f});
    StartWithLevel(level);
    host->RunSeconds(1.0f);
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 700.0f}});
    for (float at : {0.0f, 2.0f, 2.0f}) {  // waiting, then two looks along a straight ride (seconds after the last)
      host->RunSeconds(at);
      const CameraState camera = world->FindObjectOfType<CameraBrain>()->State();
      const Vec2 screen{1080.0f, 1920.0f};
      const auto doors = world->FindObjectsOfType<Door>();
      float nearest = 1e9f;
      for (const Door* d : doors) {
        const float depth = DepthAhead(camera, d->GetNode().Position());
        if (depth >= GateLabelOcclusion::MIN_COVER_DEPTH) nearest = std::min(nearest, depth);
      }
      for (const Door* door : doors) {
        const float depth = DepthAhead(camera, door->Label->GetNode().Position());
        Vec2 pixel;
        if (!ProjectToScreen(camera, screen, door->Label->GetNode().Position(), pixel)) continue;
        // While waiting nothing moves, so every fade has settled (riding, a row that comes closer
        // than the cover depth lets the next row's numbers fade back in over a few frames).
        if (at == 0.0f && depth < nearest + GateLabelOcclusion::BEHIND_BY) {
          EXPECT_EQ(door->Label->Color.a, 1.0f)
              << "a gate of the nearest row shows its number: " << door->GetNode().Parent()->Name() << " at " << depth
              << " m";
        }
        if (GateLabelOcclusion::IsHidden(*door)) {
          ++hiddenSeen;
          continue;
        }
        for (const Door* other : doors) {
          const float otherDepth = DepthAhead(camera, other->GetNode().Position());
          UiRect glass;
          if (other == door || otherDepth < GateLabelOcclusion::MIN_COVER_DEPTH ||
              otherDepth + GateLabelOcclusion::BEHIND_BY > depth) {
            continue;
          }
          if (!BoxOnScreen(other->GetNode(), camera, screen, glass)) continue;
          const bool inside =
              pixel.x > glass.Min.x && pixel.x < glass.Max.x && pixel.y > glass.Min.y && pixel.y < glass.Max.y;
          EXPECT_FALSE(inside) << door->GetNode().Parent()->Name() << "'s number shows through "
                               << other->GetNode().Parent()->Name() << " at " << at << " s";
        }
      }
    }
  }
  EXPECT_GT(hiddenSeen, 10) << "gates stand behind gates on the shipped levels, so some numbers are hidden";
}

// The looks project a box's eight corners together; every corner must land on exactly the pixel
// the one-point projection gives it (the same bits), and a box with any corner the one-point
// projection refuses is refused whole.
TEST(ScreenProjection, EightPointsAtOnceLandOnTheSameBitsAsOneByOne) {
  struct Case {
    const char* name;
    Vec3 position;
    Vec3 euler;
    float fieldOfView;
    Vec3 center;  // the box's, ahead of the camera or not
    Vec3 size;
  };
  const Case cases[] = {
      {"looking down the track", {0.0f, 4.0f, -7.0f}, {20.0f, 0.0f, 0.0f}, 60.0f, {0.3f, 1.5f, 12.0f}, {6.0f, 3.0f, 0.2f}},
      {"turned and rolled", {1.7f, 3.3f, 40.1f}, {13.0f, -37.0f, 4.0f}, 45.0f, {-2.0f, 0.7f, 55.5f}, {2.5f, 4.0f, 1.0f}},
      {"a wide lens", {-3.0f, 10.0f, 0.0f}, {55.0f, 10.0f, 0.0f}, 120.0f, {-2.0f, 0.0f, 9.0f}, {8.0f, 1.0f, 8.0f}},
      {"straddling the camera", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, {0.0f, 1.0f, 0.5f}, {2.0f, 2.0f, 4.0f}},
      {"behind the camera", {0.0f, 1.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, 60.0f, {0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f}},
  };
  const Vec2 screen{1080.0f, 1920.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraState camera;
    camera.Position = c.position;
    camera.Rotation = Euler(c.euler);
    camera.FieldOfView = c.fieldOfView;
    const ScreenProjection view(camera, screen);
    Vec3 corners[8];
    bool allShown = true;
    Vec2 one[8];
    for (int i = 0; i < 8; ++i) {
      const Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      corners[i] = c.center + c.size * sign;
      allShown = view.Project(corners[i], one[i]) && allShown;
    }
    Vec2 eight[8];
    ASSERT_EQ(view.ProjectEight(corners, eight), allShown);
    if (!allShown) continue;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(std::bit_cast<uint64_t>(eight[i]), std::bit_cast<uint64_t>(one[i])) << "corner " << i;
    }
  }
}

// Two gates, the camera at the origin looking down the track: the far gate's number, a little off
// the middle, is hidden behind the near gate's wide glass. Then the near gate's glass is moved out of the way
// (or the camera steps aside) in one of several ways, and the number must come back: what the fade keeps of a gate from frame
// to frame has to follow every way a gate's box can change.
struct TwoGates {
  World world;
  HeadlessHost host{world};
  Node& level = world.CreateNode("Level");
  Node& nearRow = level.CreateChild("NearRow");
  Node& camera = world.CreateNode("MainCamera");
  Door* nearGate = nullptr;
  Door* farGate = nullptr;

  TwoGates() {
    world.GetSystem<Input>().SetScreenSize({1080.0f, 1920.0f});
    camera.AddComponent<CameraBrain>();
    level.SetTag("Gameplay");
    level.AddComponent<GateLabelOcclusion>();
    nearGate = &Gate(nearRow, 0.0f, 20.0f);
    farGate = &Gate(level, 2.0f, 40.0f);
  }
  static Door& Gate(Node& parent, float across, float ahead) {
    Node& node = parent.CreateChild("Gate");
    node.SetLocalPosition({across, 0.0f, ahead});
    node.AddComponent<BoxCollider>().Size = {6.0f, 6.0f, 0.2f};
    Door& door = node.AddComponent<Door>();
    door.Label = &node.CreateChild("Label").AddComponent<TextLabel>();
    door.Label->FontSize = 1.0f;
    return door;
  }
};

TEST(GateLabelOcclusion, ANumberComesBackOnceTheNearerGlassIsOutOfTheWay) {
  struct Case {
    const char* name;
    std::function<void(TwoGates&)> clear;
  };
  const Case cases[] = {
      {"the near gate slides aside", [](TwoGates& f) { f.nearGate->GetNode().SetLocalPosition({30.0f, 0.0f, 20.0f}); }},
      {"its row slides aside", [](TwoGates& f) { f.nearRow.SetLocalPosition({30.0f, 0.0f, 0.0f}); }},
      {"it turns edge on",
       [](TwoGates& f) { f.nearGate->GetNode().SetLocalEulerAngles({0.0f, 90.0f, 0.0f}); }},
      {"it shrinks", [](TwoGates& f) { f.nearGate->GetNode().SetLocalScale(Vec3(0.01f)); }},
      {"its glass shrinks",
       [](TwoGates& f) { f.nearGate->GetNode().GetComponent<BoxCollider>()->Size = Vec3(0.01f); }},
      {"its glass moves up",
       [](TwoGates& f) { f.nearGate->GetNode().GetComponent<BoxCollider>()->Center = {0.0f, 40.0f, 0.0f}; }},
      // The gates stand still: only where the camera sees them from changes.
      {"the camera steps aside", [](TwoGates& f) { f.camera.SetLocalPosition({6.0f, 0.0f, 0.0f}); }},
      // Nothing in front changes: only the number itself moves out from behind the glass.
      {"the number steps aside",
       [](TwoGates& f) { f.farGate->Label->GetNode().SetLocalPosition({30.0f, 0.0f, 0.0f}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoGates f;
    f.host.RunSeconds(1.0f);
    ASSERT_TRUE(GateLabelOcclusion::IsHidden(*f.farGate));
    EXPECT_FALSE(GateLabelOcclusion::IsHidden(*f.nearGate));
    c.clear(f);
    f.host.RunSeconds(1.0f);
    EXPECT_FALSE(GateLabelOcclusion::IsHidden(*f.farGate));
    EXPECT_EQ(f.farGate->Label->Color.a, 1.0f);
  }
}

// The other way round, with the gates, the camera and the glass all standing still: a number
// beside the near glass is shown, and hidden once it grows (or moves) into it.
TEST(GateLabelOcclusion, ANumberThatReachesIntoTheNearerGlassHides) {
  struct Case {
    const char* name;
    std::function<void(TwoGates&)> cover;
  };
  const Case cases[] = {
      {"it grows", [](TwoGates& f) { f.farGate->Label->FontSize = 8.0f; }},
      {"it steps behind the glass",
       [](TwoGates& f) { f.farGate->Label->GetNode().SetLocalPosition({0.0f, 0.0f, 0.0f}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoGates f;
    // 1.5 m past the glass's edge as the camera sees it, with half a metre of its own height.
    f.farGate->Label->GetNode().SetLocalPosition({5.5f, 0.0f, 0.0f});
    f.host.RunSeconds(1.0f);
    ASSERT_FALSE(GateLabelOcclusion::IsHidden(*f.farGate));
    c.cover(f);
    f.host.RunSeconds(1.0f);
    EXPECT_TRUE(GateLabelOcclusion::IsHidden(*f.farGate));
    EXPECT_EQ(f.farGate->Label->Color.a, 0.0f);
  }
}

}  // namespace
}  // namespace quiver
