// Gate numbers never show through the glass of a nearer gate: on every shipped level, waiting at
// its start and riding straight on, no shown number lies inside a nearer gate's glass, the
// nearest gates' numbers always show, and numbers behind them are hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/run/Door.h"
#include "game/look/GateLabelOcclusion.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/ScreenBox.h"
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

}  // namespace
}  // namespace quiver
