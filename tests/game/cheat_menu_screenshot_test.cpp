// The cheat menu on the GPU, drawn offscreen over the running game: the panel's buttons and every
// level button show a light caption on their own colour, and the wiping action is red.
// QUIVER_CHEAT_SHOTS=folder writes cheat-panel.png and cheat-levels.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "cheat_fixture.h"
#include "host/headless/OffscreenGlContext.h"
#include "render/Gl.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ui/UiRenderer.h"
#include "node_pixels.h"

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
    gl = OffscreenGlContext::Create();
    if (!gl) GTEST_SKIP() << "no offscreen GL on this machine";
    gl->MakeCurrent();
    renderer = std::make_unique<Renderer>();
    ui = std::make_unique<UiRenderer>();
    CheatMenuTest::SetUp();
  }
  void TearDown() override {
    ui.reset();
    renderer.reset();
    CheatMenuTest::TearDown();
  }

  Image Shoot(const char* fileName) {
    Image image = renderer->CaptureWith(WIDTH, HEIGHT, 1.0f, [&](const RenderTarget& target) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      ui->Draw(*world, CameraState{}, target);
    });
    if (const char* folder = std::getenv("QUIVER_CHEAT_SHOTS")) WritePng(image, std::string(folder) + "/" + fileName);
    return image;
  }

  std::unique_ptr<OffscreenGlContext> gl;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> ui;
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
