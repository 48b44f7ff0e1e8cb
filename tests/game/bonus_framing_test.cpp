// The bonus run's camera keeps its enemies in the picture: the field of view that frames a set of
// points, from a table; and on the shipped levels with big enemies beside the bonus track, every
// standing enemy and platform number ahead stays inside the picture while the run lasts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Gameplay.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/look/BonusCameraFraming.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/ScreenBox.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

TEST(BonusFraming, TheFieldOfViewWidensJustEnoughToFrameThePointsAhead) {
  struct Case {
    const char* name;
    std::vector<BonusCameraFraming::FramePoint> points;
    float expected;
  };
  // A camera at the origin looking along +z; a 9:16 picture.
  const Case cases[] = {
      {"nothing to frame: its own", {}, 60.0f},
      {"straight ahead: its own", {{{0, 0, 10}}}, 60.0f},
      {"a little up: its own", {{{0, 3, 10}}}, 60.0f},
      {"off to the side: wider", {{{4, 0, 10}}}, 79.2f},
      {"far off to the side: as wide as allowed", {{{10, 0, 10}}}, BonusCameraFraming::MAX_FIELD_OF_VIEW},
      {"behind the camera or too close: left out", {{{4, 0, -5}}, {{4, 0, 1}}}, 60.0f},
      {"beyond the look-ahead: left out", {{{30, 0, 45}}}, 60.0f},
      {"a platform number being ridden over: left out", {{{0, -6, 6}, BonusCameraFraming::LABEL_NEAREST}}, 60.0f},
  };
  CameraState camera;
  camera.Position = Vec3(0.0f);
  for (const Case& c : cases) {
    EXPECT_NEAR(BonusCameraFraming::FieldOfViewFraming(camera, 9.0f / 16.0f, c.points, 60.0f), c.expected, 0.2f)
        << c.name;
  }
}

using BonusFramingLevelTest = testing::ShippedLevelsTest;

TEST_F(BonusFramingLevelTest, EveryStandingEnemyAndPlatformNumberAheadStaysInThePicture) {
  const Vec2 screen{390.0f, 844.0f};  // a tall phone: the narrowest picture
  for (int level : {3, 4, 14, 15}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TearDown();
    SetUp();
    world->GetSystem<Input>().SetScreenSize(screen);
    SetRemote("EndOfLevelType", "1");
    // A swarm upgraded far enough to ride these levels straight through to their bonus run.
    Prefs().SetInt("Level", 5);
    Prefs().SetInt("ArrowLevel", 400);
    StartWithLevel(level);
    host->RunSeconds(0.5f);
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {270.0f, 350.0f}});
    Gameplay* gameplay = LoadedGameplay();
    const auto* bonus = world->FindObjectOfType<LevelEndBonusWithMultipliers>();
    int looks = 0;
    for (int frame = 0;
         frame < 120 * 60 && gameplay->State() != GameplayState::Won && gameplay->State() != GameplayState::Failed;
         ++frame) {
      host->RunFrame();
      if (!bonus || !bonus->Follower() || frame % 10 != 0) continue;
      ++looks;
      const CameraState camera = world->FindObjectOfType<CameraBrain>()->State();
      for (const Enemy* enemy : bonus->GetNode().GetComponentsInChildren<Enemy>()) {
        if (enemy->Health()->gotAlreadyHit) continue;
        const float depth = DepthAhead(camera, enemy->GetNode().Position());
        if (depth < 3.5f || depth > BonusCameraFraming::LOOK_AHEAD) continue;
        UiRect box;
        ASSERT_TRUE(BoxOnScreen(enemy->GetNode(), camera, screen, box));
        EXPECT_GE(box.Min.x, -2.0f) << enemy->GetNode().Name() << " at " << depth << " m";
        EXPECT_LE(box.Max.x, screen.x + 2.0f) << enemy->GetNode().Name() << " at " << depth << " m";
        EXPECT_LE(box.Max.y, screen.y + 2.0f) << enemy->GetNode().Name() << " at " << depth << " m";
      }
      for (const MultiplierPlatform* platform : bonus->Platforms) {
        const Node* label = platform->GetNode().Find("Label");
        const float depth = DepthAhead(camera, label->Position());
        if (depth < BonusCameraFraming::LABEL_NEAREST + 1.0f || depth > BonusCameraFraming::LOOK_AHEAD) continue;
        Vec2 pixel;
        ASSERT_TRUE(ProjectToScreen(camera, screen, label->Position(), pixel));
        EXPECT_TRUE(pixel.x >= 0.0f && pixel.x <= screen.x && pixel.y >= 0.0f && pixel.y <= screen.y)
            << platform->GetNode().Name() << "'s number at " << depth << " m";
      }
    }
    EXPECT_GT(looks, 10) << "the bonus run was looked at";
  }
}

}  // namespace
}  // namespace quiver
