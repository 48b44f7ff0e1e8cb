// The popups on the GPU: drawn offscreen, the won popup's claim control is green and its decline
// control shows once its delay is over; the lost popup's control is green too. Regions and
// colours, not golden images. QUIVER_POPUP_SHOTS=folder writes popup-won.png and popup-lost.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/content/popups/PopupDemo.h"
#include "game/core/Gameplay.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "host/headless/OffscreenGlContext.h"
#include "popup_fixture.h"
#include "render/Gl.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ui/UiRenderer.h"
#include "node_pixels.h"

namespace quiver::testing {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool IsGreen(Rgba c) { return c.G > 110 && c.G > c.R + 40 && c.G > c.B + 40; }
bool IsBright(Rgba c) { return c.R > 200 && c.G > 200 && c.B > 200; }

class PopupPictureTest : public PopupTest {
 protected:
  void SetUp() override {
    gl = OffscreenGlContext::Create();
    if (!gl) GTEST_SKIP() << "no offscreen GL on this machine";
    gl->MakeCurrent();
    renderer = std::make_unique<Renderer>();
    ui = std::make_unique<UiRenderer>();
    flow = &world.CreateNode("Gameplay").AddComponent<Gameplay>();
    demo = BuildPopupDemo(world, flow);
    host.RunFrame();  // the lost popup's title listens from the level's start
  }
  void TearDown() override {
    ui.reset();
    renderer.reset();
  }

  Image Shoot(const char* fileName) {
    const Image image = renderer->CaptureWith(WIDTH, HEIGHT, 1.0f, [&](const RenderTarget& target) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      ui->Draw(world, CameraState{}, target);
    });
    if (const char* folder = std::getenv("QUIVER_POPUP_SHOTS")) WritePng(image, std::string(folder) + "/" + fileName);
    return image;
  }

  std::unique_ptr<OffscreenGlContext> gl;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> ui;
  Gameplay* flow = nullptr;
  PopupDemo demo;
};

TEST_F(PopupPictureTest, TheWonPopupShowsAGreenClaimAndLaterItsDecline) {
  demo.Win->IsRewardedReady = [] { return true; };
  HoldBackCoins(50);
  demo.Win->Render([] {}, [] {}, [] {});
  RunSeconds(1.5f);
  const Node& decline = demo.Win->RejectButtonGroup->GetNode();
  EXPECT_LT(Share(Shoot("popup-won-early.png"), decline, IsBright), 0.001f) << "the decline control is not yet shown";
  RunSeconds(2.0f);
  const Image image = Shoot("popup-won.png");
  ASSERT_FALSE(image.Empty());
  EXPECT_GT(Share(image, demo.Win->AcceptButton->GetNode(), IsGreen), 0.4f);
  EXPECT_GT(Share(image, decline, IsBright), 0.01f) << "its amount, once shown";
}

TEST_F(PopupPictureTest, TheLostPopupShowsItsGreenControl) {
  flow->RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
  demo.Lose->Render([] {});
  RunSeconds(1.5f);
  const Image image = Shoot("popup-lost.png");
  ASSERT_FALSE(image.Empty());
  EXPECT_GT(Share(image, *demo.Lose->GetNode().Find("RetryButton"), IsGreen), 0.4f);
}

}  // namespace
}  // namespace quiver::testing
