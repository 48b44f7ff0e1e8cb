// The cheat menu on the GPU, drawn offscreen over the running game: the panel's buttons and every
// level button show a light caption on their own colour, and the wiping action is red.
// QUIVER_CHEAT_SHOTS=folder writes cheat-panel.png and cheat-levels.png.

#include <gtest/gtest.h>

#include "cheat_fixture.h"
#include "render/Image.h"
#include "interface_pictures.h"

namespace quiver::testing {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool IsBright(Rgba c) { return c.R > 200 && c.G > 200 && c.B > 200; }
bool IsRed(Rgba c) { return c.R > 150 && c.R > c.G + 80 && c.R > c.B + 80; }
bool IsBlue(Rgba c) { return c.B > 150 && c.B > c.R + 40; }

class CheatMenuPictureTest : public CheatMenuTest {
 protected:
  void SetUp() override {
    if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
    CheatMenuTest::SetUp();
  }

  Image Shoot(const char* fileName) { return pictures.Shoot(*world, WIDTH, HEIGHT, "QUIVER_CHEAT_SHOTS", fileName); }

  InterfacePictures pictures;
};

TEST_F(CheatMenuPictureTest, ThePanelAndTheLevelListShowReadableButtons) {
  manager->OpenMenuCheat();
  host->RunFrame();
  const Image panel = Shoot("cheat-panel.png");
  ASSERT_FALSE(panel.Empty());
  for (const UiButton* button : {menu.Levels, menu.AddCoins, menu.ResetArrows, menu.ResetIncome}) {
    SCOPED_TRACE(button->GetNode().Name());
    EXPECT_GT(Share(panel, button->GetNode(), IsBlue), 0.4f);
    EXPECT_GT(Share(panel, button->GetNode(), IsBright), 0.015f) << "its caption";
  }
  EXPECT_GT(Share(panel, menu.ClearAll->GetNode(), IsRed), 0.4f);

  manager->OpenMenuCheatLevels();
  host->RunFrame();
  const Image levels = Shoot("cheat-levels.png");
  ASSERT_EQ(manager->listButtonsLevels.size(), 20u);
  for (const CheatMenuButtonLevel* button : manager->listButtonsLevels) {
    SCOPED_TRACE(button->levelToLoad);
    EXPECT_GT(Share(levels, button->GetNode(), IsBlue), 0.3f);
    EXPECT_GT(Share(levels, button->GetNode(), IsBright), 0.015f) << "its caption";
  }
}

}  // namespace
}  // namespace quiver::testing
