// Where the cross-promotion tile sits while a level waits: never over a gate or an enemy of the
// waiting level, on every shipped level and phone shape; the choice of spot itself from a table.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/run/Door.h"
#include "game/services/AdsAPI.h"
#include "game/ui/CrossPromoPlacer.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdService.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

// Corners come in as min x, min y, max x, max y. Nothing sorts them, so callers must give the
// smaller corner first.
UiRect Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

TEST(CrossPromoSpot, TheFirstFreeSpotWinsAndFailingThatTheLeastCovered) {
  struct Case {
    const char* name;
    std::vector<UiRect> obstacles;
    size_t chosen;
  };
  // Three 10 by 10 squares, listed in order of preference. The expected values in the table below
  // are indices into this list.
  const std::vector<UiRect> spots = {Box(0, 0, 10, 10), Box(0, 20, 10, 30), Box(20, 0, 30, 10)};
  // The cases pin both rules of the choice. With one obstacle at (5, 5)-(15, 15), the first square
  // loses 5 by 5 and the second is free, so index 1 wins. When each square is covered, the
  // overlaps decide: the first two lose their whole 100 while the third loses only 2 by 2 = 4 to
  // the box starting at (28, 8), so index 2 wins. An equal cover of 100 each keeps the earliest
  // index, 0.
  const Case cases[] = {
      {"nothing in the way: the first", {}, 0},
      {"the first covered: the second", {Box(5, 5, 15, 15)}, 1},
      {"touching edges do not cover", {Box(10, 0, 20, 10)}, 0},
      {"the left column covered: the right", {Box(0, 0, 10, 30)}, 2},
      {"all covered: the least", {Box(0, 0, 10, 10), Box(0, 20, 10, 30), Box(28, 8, 40, 40)}, 2},
      {"all covered alike: the first of them", {Box(-100, -100, 100, 100)}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrossPromoPlacer::PickFreeSpot(spots, c.obstacles), c.chosen) << c.name;
  }
}

struct Phone {
  const char* name;
  Vec2 screen;
};

class CrossPromoPlacementTest : public testing::GameTest {
 protected:
  // The ads facade is process-wide, so it is reset before the base class builds a fresh world. The
  // level folder is process-wide too and must be set before a test builds a shipped level.
  void SetUp() override {
    AdsAPI::ResetForTests();
    GameTest::SetUp();
    SetLevelDirectory(testing::ShippedLevelsFolder().string());
  }
  // Runs in the reverse order of SetUp: the world goes first, so the level folder and the ads
  // facade change only once nothing in that world can still use them.
  void TearDown() override {
    GameTest::TearDown();
    SetLevelDirectory("");
    AdsAPI::ResetForTests();
  }
};

// Strict comparisons mean that shared edges do not overlap, as in the spot table: for (0, 0)-(10,
// 10) beside (10, 0)-(20, 10), the smaller right edge and the larger left edge are both 10, and 10
// > 10 is false. A box of no width or height overlaps nothing.
bool Overlaps(const UiRect& a, const UiRect& b) {
  return std::min(a.Max.x, b.Max.x) > std::max(a.Min.x, b.Min.x) &&
         std::min(a.Max.y, b.Max.y) > std::max(a.Min.y, b.Min.y);
}

TEST_F(CrossPromoPlacementTest, TheTileCoversNoGateOrEnemyOfTheWaitingLevel) {
  const Phone phones[] = {{"9:16 window", {540.0f, 960.0f}}, {"tall phone", {1170.0f, 2532.0f}}};
  for (const Phone& phone : phones) {
    for (int level = 1; level <= 20; ++level) {
      SCOPED_TRACE(std::string(phone.name) + ", level " + std::to_string(level));
      // The test framework has already set up one world, so each round tears that down before
      // building its own. The 2 phones and 20 levels thus get 40 separate worlds, and the last one
      // is left for the framework's own TearDown.
      TearDown();
      SetUp();
      world->GetSystem<Input>().SetScreenSize(phone.screen);
      GameOptions options;
      options.Ads = "init=0";
      // Ignores the level number the loader passes and builds the level of this round. A failed
      // assertion here leaves only the lambda, so the checks further down still run.
      options.Levels = [level](Scene& scene, int32_t) { ASSERT_TRUE(BuildLevelScene(scene, level)); };
      InstallGame(*world, options);
      ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10));
      host->RunSeconds(1.0f);
      ASSERT_TRUE(world->GetSystem<sdk::AdService>().IsCrossPromoVisible());
      const auto* placer = world->FindObjectOfType<CrossPromoPlacer>();
      const auto* overlay = world->FindObjectOfType<sdk::AdOverlay>();
      ASSERT_NE(placer, nullptr);
      ASSERT_NE(overlay, nullptr);
      (void)world->GetSystem<UiSystem>().Layout();
      // Read after the layout pass above, so the rectangle belongs to the current frame's layout.
      const UiRect tile = overlay->CrossPromo()->GetComponent<RectTransform>()->ScreenRect();
      const std::vector<UiRect> obstacles = placer->Obstacles();
      // Without this check an empty list would let the loop below pass without comparing anything.
      EXPECT_FALSE(obstacles.empty()) << "the waiting level shows its first gates";
      for (const UiRect& o : obstacles) {
        EXPECT_FALSE(Overlaps(tile, o)) << "the tile at spot " << placer->ChosenSpot() << " (" << tile.Min.x << ", "
                                        << tile.Min.y << ") covers a gate or enemy at (" << o.Min.x << ", " << o.Min.y
                                        << ")-(" << o.Max.x << ", " << o.Max.y << ")";
      }
    }
  }
}

// The tile keeps its spot while nothing moves; a gate sliding into that spot (a moving gate does)
// must move it on at the next frame, though the camera stays where it was.
TEST_F(CrossPromoPlacementTest, AGateMovingIntoTheTilesSpotMovesTheTileOn) {
  const Vec2 screen(1170.0f, 2532.0f);
  world->GetSystem<Input>().SetScreenSize(screen);
  GameOptions options;
  options.Ads = "init=0";
  options.Levels = [](Scene& scene, int32_t) { ASSERT_TRUE(BuildLevelScene(scene, 1)); };
  InstallGame(*world, options);
  ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10));
  host->RunSeconds(1.0f);
  const auto* placer = world->FindObjectOfType<CrossPromoPlacer>();
  const auto* overlay = world->FindObjectOfType<sdk::AdOverlay>();
  ASSERT_NE(placer, nullptr);
  ASSERT_NE(overlay, nullptr);
  // A reference to the live component, read again after the gate has moved, whereas the rectangle
  // taken from it below is a copy that keeps the old position.
  const RectTransform& tileRect = *overlay->CrossPromo()->GetComponent<RectTransform>();
  (void)world->GetSystem<UiSystem>().Layout();
  const UiRect before = tileRect.ScreenRect();
  const size_t spotBefore = placer->ChosenSpot();

  // A gate's box centred 12 m ahead on the line of sight through the tile's middle.
  const CameraState camera = world->FindObjectOfType<CameraBrain>()->State();
  const Vec2 middle = (before.Min + before.Max) * 0.5f;
  const float tanHalf = std::tan(glm::radians(camera.FieldOfView) * 0.5f);
  // Maps pixels to -1..1 across the screen, so the screen's middle (585, 1266) becomes (0, 0).
  const Vec2 ndc = middle / screen * 2.0f - 1.0f;
  // The field of view is the vertical one, so x is also scaled by the screen's shape, 1170 / 2532
  // or about 0.46. With a 60 degree view the right edge would lie about 0.58 * 0.46 = 0.27 m aside
  // for each metre of depth. As z is 1, multiplying by 12 gives 12 m of depth along the view axis,
  // not 12 m along the slanted ray.
  const Vec3 sight(ndc.x * tanHalf * screen.x / screen.y, ndc.y * tanHalf, 1.0f);
  const Vec3 target = camera.Position + camera.Rotation * (sight * 12.0f);
  const std::vector<Door*> doors = world->FindObjectsOfType<Door>();
  ASSERT_FALSE(doors.empty());
  Node& gate = doors.front()->GetNode();
  const BoxCollider* box = gate.GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  // Shifts the node by the gap between the target and the collider's world centre, so the box
  // lands on the line of sight even if its centre is offset from the node's origin.
  gate.SetPosition(gate.Position() + (target - gate.TransformPoint(box->Center)));

  // Exactly one frame: a placer that needed longer to notice the moved gate would fail here.
  host->RunFrame();
  (void)world->GetSystem<UiSystem>().Layout();
  const UiRect after = tileRect.ScreenRect();
  EXPECT_NE(placer->ChosenSpot(), spotBefore);
  for (const UiRect& o : placer->Obstacles()) {
    EXPECT_FALSE(Overlaps(after, o)) << "the tile at spot " << placer->ChosenSpot() << " covers a gate or enemy at ("
                                     << o.Min.x << ", " << o.Min.y << ")-(" << o.Max.x << ", " << o.Max.y << ")";
  }
}

}  // namespace
}  // namespace quiver
