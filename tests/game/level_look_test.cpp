// The look the level builder gives a level, checked where it is more than paint: the gates' glass
// and posts thin only as the camera comes right up to them, gate labels fade with distance, the
// finger hints sit under the interface where the level end finds them and take no taps, and the
// bosses of the standard end wear a crown.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/content/level/GlassNearFade.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/levelend/ArrowThrower.h"
#include "game/run/Door.h"
#include "game/run/Enemy.h"
#include "game/ui/SpreadTutorialView.h"
#include "game/ui/TutorialView.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

constexpr int SHIPPED_LEVELS = 5;

class LevelLookTest : public testing::ShippedLevelsTest {
 protected:
  [[nodiscard]] CameraState Camera() const { return world->FindObjectOfType<CameraBrain>()->State(); }
  // Distance along the camera's viewing direction, not straight-line distance: the offset is
  // projected on the camera's forward axis, +Z turned by its rotation. With the camera at the
  // origin looking along +Z, a node at (3, 0, 10) has depth 10. A node behind the camera has a
  // negative depth.
  static float Depth(const CameraState& camera, const Node& node) {
    return glm::dot(node.Position() - camera.Position, glm::normalize(camera.Rotation) * Vec3(0.0f, 0.0f, 1.0f));
  }
  [[nodiscard]] std::vector<Door*> Doors() const { return world->FindObjectsOfType<Door>(); }
  // The nearest door ahead of the camera.
  [[nodiscard]] float NearestDoorDepth() const {
    const CameraState camera = Camera();
    // This large value is what comes back when no door is ahead, so a wait for a small depth
    // simply goes on.
    float nearest = 1e9f;
    for (const Door* door : Doors()) {
      const float d = Depth(camera, door->Glass->GetNode());
      if (d > 0.0f) nearest = std::min(nearest, d);
    }
    return nearest;
  }
};

TEST_F(LevelLookTest, GatePanesAndPostsThinOnlyAsTheCameraComesRightUpToThem) {
  StartWithLevel(1);
  const GlassNearFade* fade = world->FindObjectOfType<GlassNearFade>();
  ASSERT_NE(fade, nullptr);
  host->RunFrames(5);
  for (const Door* door : Doors()) {
    EXPECT_FLOAT_EQ(door->Glass->Surface.Opacity, door->Blue.Opacity) << "every gate starts far: its own glass";
  }

  // The press starts the run; without it the camera would stay at the start and no gate would come
  // near.
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
  // Gives the ride up to 900 frames to bring a gate within the depth at which it is faintest.
  ASSERT_TRUE(host->RunUntil([&] { return NearestDoorDepth() < fade->FaintAt; }, 60 * 15)) << "never came up to a gate";
  // Must be read before RunFrame. The frame moves the camera on, and shares worked out from the
  // later position would not match the opacities just written.
  const CameraState camera = Camera();  // what this frame's fade reads
  host->RunFrame();

  int faint = 0;
  int full = 0;
  for (const Door* door : Doors()) {
    const Node& glass = door->Glass->GetNode();
    // The glass takes the red look for substract and divide and the blue look for other
    // operations, so the opacity it fades from depends on the gate.
    const float own = door->Bonus == PassThroughBonus::substract || door->Bonus == PassThroughBonus::divide
                          ? door->Red.Opacity
                          : door->Blue.Opacity;
    const float share = fade->ShareAt(Depth(camera, glass));
    EXPECT_NEAR(door->Glass->Surface.Opacity, own * share, 1e-4f) << door->GetNode().Name();
    const Node* post = door->GetNode().Find("PostLeft");
    ASSERT_NE(post, nullptr);
    // A post is measured from its own position, not the pane's, and its opacity is the bare share
    // because it fades from 1.
    EXPECT_NEAR(post->GetComponent<MeshRenderer>()->Surface.Opacity, fade->ShareAt(Depth(camera, *post)), 1e-4f);
    if (share <= fade->FaintShare + 1e-4f) ++faint;
    if (share >= 1.0f) ++full;
  }
  EXPECT_GE(faint, 1) << "the gate being crossed is faint";
  EXPECT_GE(full, 3) << "the gates further on keep their own glass";
}

TEST_F(LevelLookTest, ALookTheGateWritesItselfBecomesTheOpacityItFadesFrom) {
  StartWithLevel(1);
  host->RunFrames(2);
  Door* door = Doors().front();
  // Both looks are changed so the test holds whichever of them the first gate wears.
  door->Red.Opacity = 0.8f;
  door->Blue.Opacity = 0.8f;
  // Writes the new look onto the glass over the faded value. The next frame must take 0.8 as the
  // new starting point instead of the opacity it remembered.
  door->ApplyLook();
  host->RunFrame();
  const float share = world->FindObjectOfType<GlassNearFade>()->ShareAt(Depth(Camera(), door->Glass->GetNode()));
  EXPECT_NEAR(door->Glass->Surface.Opacity, 0.8f * share, 1e-4f);
}

// Waiting at the start nothing moves, and what the fade worked out may be kept from frame to
// frame; each thing a pane's share follows from, changed alone, must still show in the next frame.
TEST_F(LevelLookTest, APaneFollowsEachThingItsShareComesFromWhileTheLevelWaits) {
  struct Case {
    const char* name;
    std::function<void(GlassNearFade&, Door&)> change;
  };
  // Each change touches one input: position, depth limits or faint share. Setting FaintAt and
  // FullAt both to 1000 moves the fade far beyond the start, so a pane that stood clear of it
  // becomes thin without moving.
  const Case cases[] = {
      {"the pane comes up to the camera",
       [](GlassNearFade&, Door& door) {
         Node& glass = door.Glass->GetNode();
         glass.SetPosition(glass.Position() + Vec3(0.0f, 0.0f, -30.0f));
       }},
      {"the faint depth moves out", [](GlassNearFade& fade, Door&) { fade.FaintAt = fade.FullAt = 1000.0f; }},
      {"the faint share changes",
       [](GlassNearFade& fade, Door&) {
         fade.FaintAt = fade.FullAt = 1000.0f;
         fade.FaintShare = 0.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartWithLevel(1);
    GlassNearFade* fade = world->FindObjectOfType<GlassNearFade>();
    ASSERT_NE(fade, nullptr);
    host->RunFrames(5);
    Door& door = *Doors().front();
    // Recovers the pane's unfaded opacity by dividing out the current share, for example 0.3 / 0.5
    // = 0.6. This has to happen before the change, while opacity and share still belong together.
    const float own = door.Glass->Surface.Opacity / fade->ShareAt(Depth(Camera(), door.Glass->GetNode()));
    c.change(*fade, door);
    host->RunFrame();
    const float share = fade->ShareAt(Depth(Camera(), door.Glass->GetNode()));
    // Without this check a case that left the share at 1 would pass even if the fade had ignored
    // the change.
    EXPECT_LT(share, 1.0f) << "the case thins the pane";
    EXPECT_NEAR(door.Glass->Surface.Opacity, own * share, 1e-4f);
  }
}

TEST_F(LevelLookTest, GateLabelsReadTwoRowsAheadAndAreGoneAtTheHorizon) {
  StartWithLevel(1);
  for (const Door* door : Doors()) {
    ASSERT_NE(door->Label, nullptr);
    // Asks the label's fade for its alpha at a given distance directly, so the camera need not
    // travel there.
    EXPECT_FLOAT_EQ(door->Label->Fade.AlphaAt(25.0f), 1.0f);
    EXPECT_FLOAT_EQ(door->Label->Fade.AlphaAt(80.0f), 0.0f);
    EXPECT_LT(door->Label->Fade.AlphaAt(7.5f), 1.0f) << "thinned while its gate is crossed";
  }
}

class ShippedLevelLookTest : public LevelLookTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelLookTest, HasBothFingerHintsUnderItsInterfaceTakingNoTapsAndCrownsItsBosses) {
  StartWithLevel(GetParam());
  Node* ui = world->FindWithTag("UI");
  ASSERT_NE(ui, nullptr);
  // Where the standard end looks for the spread hint: under "UI", inactive included.
  SpreadTutorialView* spread = ui->GetComponentInChildren<SpreadTutorialView>(true);
  ASSERT_NE(spread, nullptr);
  EXPECT_FALSE(spread->GetNode().ActiveSelf()) << "waits for the standard end";
  EXPECT_NE(spread->Finger, nullptr);
  TutorialView* first = ui->GetComponentInChildren<TutorialView>(true);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetNode().ActiveInHierarchy()) << "up until the first press";
  EXPECT_NE(first->Finger, nullptr);
  for (const Node* hint : {&spread->GetNode(), &first->GetNode()}) {
    // Inactive images are included because the spread hint is still switched off here; leaving
    // them out could make the loop pass without checking anything.
    for (const UiImage* image : hint->GetComponentsInChildren<UiImage>(true)) {
      EXPECT_FALSE(image->RaycastTarget) << "a hint must not swallow the press that starts the run";
    }
  }

  const ArrowThrower* thrower = LoadedGameplay()->ArrowThrower;
  ASSERT_NE(thrower, nullptr);
  int bosses = 0;
  for (const Enemy* enemy : thrower->Enemies) {
    // Comparing the two truths catches both mistakes: a boss without a crown and an ordinary enemy
    // wearing one.
    EXPECT_EQ(enemy->GetNode().Find("Body/Crown") != nullptr, enemy->IsBoss) << enemy->GetNode().Name();
    bosses += enemy->IsBoss ? 1 : 0;
  }
  // A level with no boss at all would satisfy the loop above, so at least one is required.
  EXPECT_GE(bosses, 1);
}

// The end of Range is exclusive, hence the + 1: the tests run for levels 1 to 5, and the generator
// below puts the level number in each test's name.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelLookTest, ::testing::Range(1, SHIPPED_LEVELS + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace quiver
