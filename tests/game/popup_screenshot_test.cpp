// The popups on the GPU: drawn offscreen, the won popup's claim control is green and its decline
// control shows once its delay is over; the lost popup's control is green too. Regions and
// colours, not golden images. QUIVER_POPUP_SHOTS=folder writes popup-won.png and popup-lost.png.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "popup_demo.h"
#include "game/core/Gameplay.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "popup_fixture.h"
#include "render/Image.h"
#include "interface_pictures.h"

namespace quiver::testing {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool IsGreen(Rgba c) { return c.G > 110 && c.G > c.R + 40 && c.G > c.B + 40; }
bool IsBright(Rgba c) { return c.R > 200 && c.G > 200 && c.B > 200; }

class PopupPictureTest : public PopupTest {
 protected:
  void SetUp() override {
    if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
    flow = &world.CreateNode("Gameplay").AddComponent<Gameplay>();
    demo = BuildPopupDemo(world, flow);
    host.RunFrame();  // the lost popup's title listens from the level's start
  }

  Image Shoot(const char* fileName) { return pictures.Shoot(world, WIDTH, HEIGHT, "QUIVER_POPUP_SHOTS", fileName); }

  InterfacePictures pictures;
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
