/*
 * Checks where the heads-up display lands on the screen, in two parts. The first tests
 * ProjectToScreen on its own with a simple camera and points worked out by hand. The second builds
 * a level, both displays, a camera and a swarm for several screens, then compares laid-out
 * rectangles with the safe area, with one another and with the projected swarm. Sizes in the hud
 * constants are in units of a 1080 x 1920 design, so the tests turn them into pixels with Scale().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/run/Swarm.h"
#include "game/ui/ArrowCountView.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/LevelBarView.h"
#include "game/ui/ScreenAnchor.h"
#include "hud_fixture.h"

namespace quiver {
namespace {

// -- the projection --

struct Projection {
  const char* name;
  Vec3 world;
  bool visible;
  // Compared when visible is true; rows for hidden points leave it empty. Pixels count from the
  // bottom left with y upward, so the top left corner is {0, 2000}.
  Vec2 pixel;
};
void PrintTo(const Projection& p, std::ostream* out) { *out << p.name; }

class ProjectToScreenTest : public ::testing::TestWithParam<Projection> {};

TEST_P(ProjectToScreenTest, PutsAWorldPointWhereTheCameraSeesIt) {
  // A camera at the origin looking along +z, 90 degrees tall, on a 1000 x 2000 screen: at a
  // distance d the picture spans d up and down and d / 2 left and right.
  CameraState camera;
  camera.Position = Vec3(0.0f);
  camera.FieldOfView = 90.0f;
  const Projection& p = GetParam();
  Vec2 pixel(-1.0f);
  EXPECT_EQ(ProjectToScreen(camera, {1000.0f, 2000.0f}, p.world, pixel), p.visible);
  if (p.visible) {
    EXPECT_NEAR(pixel.x, p.pixel.x, 0.05f);
    EXPECT_NEAR(pixel.y, p.pixel.y, 0.05f);
  }
}

// For {0, -10, 40} the picture spans 40 up and down, so the point lies a quarter of the way from
// the centre to the bottom edge: 1000 - 0.25 * 1000 = 750. A point in the camera's plane is at
// distance 0, where a perspective divide has no result, so it must be reported as not visible.
INSTANTIATE_TEST_SUITE_P(Points, ProjectToScreenTest,
                         ::testing::Values(Projection{"straight ahead: the centre", {0, 0, 10}, true, {500, 1000}},
                                           Projection{"the right edge", {5, 0, 10}, true, {1000, 1000}},
                                           Projection{"the top left corner", {-5, 10, 10}, true, {0, 2000}},
                                           Projection{"half way down, twice as far", {0, -10, 40}, true, {500, 750}},
                                           Projection{"behind the camera", {0, 0, -10}, false, {}},
                                           Projection{"in the camera's plane", {3, 0, 0}, false, {}}));

// -- the display on phone screens --

struct Phone {
  const char* name;
  Vec2 screen;    // pixels
  UiInsets safe;  // pixels kept free by the notch and the home bar
};
void PrintTo(const Phone& p, std::ostream* out) { *out << p.name; }

class HudPhoneTest : public testing::HudTest, public ::testing::WithParamInterface<Phone> {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which hands screen to Input; any later and Input would keep the
    // default 1080 x 1920.
    screen = GetParam().screen;
    HudTest::SetUp();
    world.GetSystem<UiSystem>().SetSafeArea(GetParam().safe);
    BuildLevel(7, 10);
    level = BuildLevelHud(Canvas(hud::LEVEL_HUD_SORT_ORDER));
    main = BuildMainHud(Canvas(hud::MAIN_HUD_SORT_ORDER));
    Node& camera = world.CreateNode("Camera");
    camera.AddComponent<CameraBrain>();
    swarm = &world.CreateNode("Swarm");
    swarm->AddComponent<Swarm>();
    swarm->SetLocalPosition({0.0f, 0.0f, 12.0f});
    host->RunFrames(3);
  }
  // The smaller ratio wins, so the design fits in both directions. 1170 x 2532 gives min(1.083,
  // 1.319) = 1.083; the 1536 x 2048 tablet is bound by its height, min(1.422, 1.067) = 1.067.
  [[nodiscard]] float Scale() const { return std::fmin(screen.x / 1080.0f, screen.y / 1920.0f); }
  [[nodiscard]] UiRect Safe() { return world.GetSystem<UiSystem>().SafeRect(); }
  [[nodiscard]] Node& Count() const { return level.ArrowCount->GetNode(); }
  [[nodiscard]] Node& Bar() const { return level.LevelBar->GetNode(); }
  [[nodiscard]] Node& Coins() const { return main.Coins->GetNode(); }

  void ExpectInside(const UiRect& inner, const UiRect& outer, const char* what) {
    EXPECT_GE(inner.Min.x, outer.Min.x - 0.5f) << what;
    EXPECT_GE(inner.Min.y, outer.Min.y - 0.5f) << what;
    EXPECT_LE(inner.Max.x, outer.Max.x + 0.5f) << what;
    EXPECT_LE(inner.Max.y, outer.Max.y + 0.5f) << what;
  }

  LevelHud level;
  MainHud main;
  Node* swarm = nullptr;
};

TEST_P(HudPhoneTest, TheTopRowSitsInTheSafeAreaWithoutOverlap) {
  const UiRect bar = RectOf(Bar());
  const UiRect coins = RectOf(Coins());
  ExpectInside(bar, Safe(), "level bar");
  ExpectInside(coins, Safe(), "coin counter");
  EXPECT_LT(bar.Max.x, coins.Min.x) << "the level bar runs into the coin counter";
  EXPECT_NEAR(bar.Center().x, screen.x * 0.5f, 1.0f) << "the level bar is centred";
}

// The tablet, at 0.75, is skipped. The 1 % slack keeps 640 x 1136 in: its 0.5634 is above 9:16 but
// below the limit of 0.5681.
TEST_P(HudPhoneTest, TheNumbersReadAtArmsLengthOnAPhone) {
  // At least 5 % of a phone's width per line: some 3.5 mm or more. (A tablet, wider than 9:16,
  // gets the height match and is physically large anyway.)
  if (screen.x / screen.y > 9.0f / 16.0f * 1.01f) GTEST_SKIP() << "not a phone";
  for (const TextLabel* label : {level.ArrowCount->Label, level.LevelBar->Label, main.Coins->Text}) {
    // On the 1080-wide reference screen the scale is 1 and the limit is 0.05 * 1080 = 54, so a
    // font size below 54 fails.
    EXPECT_GE(label->FontSize * Scale(), 0.05f * screen.x) << label->GetNode().Name();
    EXPECT_TRUE(label->Bold);
  }
}

TEST_P(HudPhoneTest, TheCountFollowsTheSwarmAcrossTheTrack) {
  for (float x : {-1.5f, 0.0f, 1.5f}) {
    swarm->SetLocalPosition({x, 0.0f, 12.0f});
    host->RunFrames(2);
    Vec2 pixel;
    // The swarm is projected afresh for each position and after the frames have run, so the camera
    // state used is the current one.
    ASSERT_TRUE(ProjectToScreen(world.FindObjectOfType<CameraBrain>()->State(), screen,
                                swarm->Position() + hud::ARROW_COUNT_WORLD_OFFSET, pixel));
    const Vec2 center = CenterOf(Count());
    EXPECT_NEAR(center.x, pixel.x, 1.0f) << "swarm at x " << x;
    // The world offset goes in before the projection and the screen offset after it, scaled
    // because it is in design units rather than pixels.
    EXPECT_NEAR(center.y, pixel.y + hud::ARROW_COUNT_SCREEN_OFFSET.y * Scale(), 1.0f) << "swarm at x " << x;
  }
}

TEST_P(HudPhoneTest, TheCountStaysClearOfTheBannerStripAndTheTopRow) {
  const UiRect safe = Safe();
  // Following the swarm this far would take the count out of the picture, so the limits at the
  // bottom and the top must win over following.
  for (float y : {-40.0f, 40.0f}) {  // far below and far above the picture
    swarm->SetLocalPosition({0.0f, y, 12.0f});
    host->RunFrames(2);
    const UiRect count = RectOf(Count());
    EXPECT_GE(count.Min.y, safe.Min.y + hud::BANNER_STRIP_HEIGHT * Scale() - 0.5f) << "swarm at y " << y;
    EXPECT_LT(count.Max.y, RectOf(Bar()).Min.y) << "swarm at y " << y;
    EXPECT_LT(count.Max.y, RectOf(Coins()).Min.y) << "swarm at y " << y;
  }
}

TEST_P(HudPhoneTest, NoneOfTheNumbersTakesAPressMeantForTheRun) {
  const UiSystem& ui = world.GetSystem<UiSystem>();
  for (const Node* node : {&Count(), &Bar(), &Coins()}) {
    EXPECT_FALSE(ui.IsOverInterface(CenterOf(*node))) << node->Name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phones, HudPhoneTest,
    ::testing::Values(Phone{"the reference 9:16 screen", {1080, 1920}, {}},
                      Phone{"a tall phone with a notch and a home bar", {1170, 2532}, {0, 0, 102, 141}},
                      Phone{"a narrow tall phone", {720, 1600}, {0, 0, 48, 96}},
                      Phone{"a small old phone", {640, 1136}, {}},
                      Phone{"a portrait tablet", {1536, 2048}, {0, 0, 40, 40}}));

}  // namespace
}  // namespace quiver
