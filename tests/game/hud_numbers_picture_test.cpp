// The heads-up display's numbers on the GPU, drawn offscreen on a phone-shaped screen: every coin
// balance and arrow count of a 32-bit integer, written out in full, keeps its ink inside its pill.
// QUIVER_HUD_SHOTS=folder writes one picture per value.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/ui/TextLabel.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/run/Swarm.h"
#include "game/ui/ArrowCountView.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/LevelBarView.h"
#include "hud_fixture.h"
#include "interface_pictures.h"

namespace quiver::testing {
namespace {

constexpr int WIDTH = 390;  // a phone's CSS size at a device pixel ratio of 2
constexpr int HEIGHT = 844;

bool IsInk(Rgba c) { return c.R > 200 && c.G > 200 && c.B > 200; }

// Ink pixels in the picture's rows of rect (widened by a margin), right of fromX: those left or
// right of rect, and those inside it.
struct InkCount {
  int Outside = 0;
  int Inside = 0;
};
InkCount CountInk(const Image& image, const UiRect& rect, float margin, float fromX) {
  InkCount ink;
  const int top = std::max(0, static_cast<int>(rect.Min.y - margin));
  const int bottom = std::min(image.Height, static_cast<int>(rect.Max.y + margin));
  for (int y = top; y < bottom; ++y) {
    for (int x = std::max(0, static_cast<int>(fromX)); x < image.Width; ++x) {
      if (!IsInk(image.At(x, image.Height - 1 - y))) continue;
      const bool inside = x >= rect.Min.x - 1.0f && x <= rect.Max.x + 1.0f;
      (inside ? ink.Inside : ink.Outside)++;
    }
  }
  return ink;
}

class HudNumbersPictureTest : public HudTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    screen = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
    HudTest::SetUp();
    if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
    BuildLevel(7, 10);
    level = BuildLevelHud(Canvas(hud::LEVEL_HUD_SORT_ORDER));
    main = BuildMainHud(Canvas(hud::MAIN_HUD_SORT_ORDER));
    world.CreateNode("Camera").AddComponent<CameraBrain>();
    Node& swarm = world.CreateNode("Swarm");
    swarm.AddComponent<Swarm>();
    swarm.SetLocalPosition({0.0f, 0.0f, 12.0f});
    host->RunFrames(3);
  }

  InterfacePictures pictures;
  LevelHud level;
  MainHud main;
};

TEST_P(HudNumbersPictureTest, TheNumberIsWrittenInFullInsideItsPill) {
  const int32_t value = GetParam();
  const std::string text = std::to_string(value);
  main.Coins->Render(value);
  level.ArrowCount->HandleArrowCountChanged(value);
  host->RunFrames(2);
  const std::string name = "hud-" + text + ".png";
  const Image image = pictures.Shoot(world, WIDTH, HEIGHT, "QUIVER_HUD_SHOTS", name.c_str());
  ASSERT_FALSE(image.Empty());

  EXPECT_EQ(main.Coins->Text->GetText(), text) << "plain decimal, no grouping";
  EXPECT_EQ(level.ArrowCount->Label->GetText(), text);
  // The level bar shares the coin counter's rows: its ink is not the balance's.
  const float levelBarEnd = RectOf(level.LevelBar->GetNode()).Max.x + 1.0f;
  for (const Node* pill : {&main.Coins->GetNode(), &level.ArrowCount->GetNode()}) {
    const InkCount ink = CountInk(image, RectOf(*pill), 4.0f, pill == &main.Coins->GetNode() ? levelBarEnd : 0.0f);
    EXPECT_EQ(ink.Outside, 0) << pill->Name() << ": the number runs past its pill";
    // Each glyph leaves some ink: a number set too small to read would leave almost none.
    EXPECT_GT(ink.Inside, 12 * static_cast<int>(text.size())) << pill->Name() << ": the number is not drawn";
  }
  // The coin counter's pill stays where the top row has room for it, clear of the level bar.
  EXPECT_LT(RectOf(level.LevelBar->GetNode()).Max.x, RectOf(main.Coins->GetNode()).Min.x);
}

INSTANTIATE_TEST_SUITE_P(Values, HudNumbersPictureTest,
                         ::testing::Values(0, 99999, 1234567, INT32_MAX, -5, -40000, INT32_MIN),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           const int32_t v = info.param;
                           return v < 0 ? "minus_" + std::to_string(-static_cast<int64_t>(v)) : std::to_string(v);
                         });

}  // namespace
}  // namespace quiver::testing
