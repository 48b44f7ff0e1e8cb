// The card that asks for the phone upright: shown while the screen is wider than tall, over
// everything and taking every tap, gone when the phone is turned back; and on the GPU, its words
// are drawn on a landscape phone. QUIVER_LANDSCAPE_SHOTS=folder writes landscape-card.png.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/LandscapeCard.h"
#include "host/headless/HeadlessHost.h"
#include "interface_pictures.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/rating/RatingCard.h"

namespace quiver::testing {
namespace {

struct Screen {
  const char* name;
  Vec2 size;
  bool card;
};

TEST(LandscapeCard, CoversTheScreenOnlyWhileItIsWiderThanTall) {
  const Screen screens[] = {
      {"phone upright", {1170.0f, 2532.0f}, false},     {"phone on its side", {2532.0f, 1170.0f}, true},
      {"window upright", {540.0f, 960.0f}, false},      {"square", {800.0f, 800.0f}, false},
      {"tablet on its side", {2048.0f, 1536.0f}, true}, {"phone turned back upright", {1170.0f, 2532.0f}, false},
  };
  World world;
  HeadlessHost host(world);
  LandscapeCard& card = world.CreateNode("Landscape").AddComponent<LandscapeCard>();
  UiSystem& ui = world.GetSystem<UiSystem>();
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    world.GetSystem<Input>().SetScreenSize(s.size);
    host.RunFrame();
    EXPECT_EQ(card.Card()->ActiveInHierarchy(), s.card);
    EXPECT_EQ(ui.IsOverInterface(s.size * 0.5f), s.card);
    EXPECT_EQ(ui.IsOverInterface(Vec2(3.0f)), s.card) << "a corner";
  }
  EXPECT_GT(LandscapeCard::CARD_SORT_ORDER, sdk::RatingCard::CARD_SORT_ORDER);
  EXPECT_GT(LandscapeCard::CARD_SORT_ORDER, sdk::AdOverlay::OVERLAY_SORT_ORDER);
}

bool IsInk(Rgba c) { return c.R > 200 && c.G > 200 && c.B > 200; }

TEST(LandscapeCardPicture, AsksForThePhoneUprightInWordsThatRead) {
  InterfacePictures pictures;
  if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
  constexpr int WIDTH = 844, HEIGHT = 390;  // a phone on its side, in CSS pixels
  World world;
  HeadlessHost host(world);
  world.GetSystem<Input>().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
  LandscapeCard& card = world.CreateNode("Landscape").AddComponent<LandscapeCard>();
  host.RunFrame();
  const Image image = pictures.Shoot(world, WIDTH, HEIGHT, "QUIVER_LANDSCAPE_SHOTS", "landscape-card.png");
  ASSERT_FALSE(image.Empty());
  const Node* title = card.Card()->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<TextLabel>()->GetText(), "Turn your phone upright");
  EXPECT_GT(Share(image, *title, IsInk), 0.05f) << "the title is drawn";
  // A canvas fitted to the height alone would draw it some 17 pixels tall.
  const float scale = static_cast<float>(HEIGHT) / 1920.0f;
  EXPECT_GE(title->GetComponent<TextLabel>()->FontSize * scale, 0.08f * HEIGHT)
      << "the title's line is big enough to read on a phone on its side";
  for (const char* part : {"Phone", "Title", "Body"}) {
    const UiRect r = card.Card()->Find(part)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.Min.x, 0.0f) << part;
    EXPECT_GE(r.Min.y, 0.0f) << part;
    EXPECT_LE(r.Max.x, static_cast<float>(WIDTH)) << part;
    EXPECT_LE(r.Max.y, static_cast<float>(HEIGHT)) << part << " runs off the screen";
  }
}

}  // namespace
}  // namespace quiver::testing
