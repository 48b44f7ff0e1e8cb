// The rating card on the GPU: drawn offscreen over a bright interface, its stars are amber up to
// the picked one and grey after it (drawn as stars, not as the missing-glyph sign), "Rate" is
// green, and the backdrop dims what lies beneath. Regions and colours, not golden images.
// QUIVER_RATING_SHOTS=folder writes rating-card.png.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "host/headless/HeadlessHost.h"
#include "interface_pictures.h"
#include "sdk/Services.h"
#include "sdk/rating/RatingCard.h"

namespace quiver::testing {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool IsAmber(Rgba c) { return c.R > 200 && c.G > 130 && c.G < 220 && c.B < 90; }
bool IsGrey(Rgba c) { return c.R > 170 && c.R < 230 && c.B > 170 && std::abs(c.R - c.B) < 20; }
bool IsGreen(Rgba c) { return c.G > 110 && c.G > c.R + 40 && c.G > c.B + 40; }
bool IsWhite(Rgba c) { return c.R > 235 && c.G > 235 && c.B > 235; }

TEST(RatingCardPicture, ShowsAmberStarsUpToThePickedOneAGreenRateAndDimsTheGame) {
  InterfacePictures pictures;
  if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
  World world;
  HeadlessHost host(world);
  world.GetSystem<Input>().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
  // The game beneath: one white sheet over the whole screen.
  Node& game = world.CreateNode("Game");
  game.AddComponent<UiCanvas>();
  Node& sheet = game.CreateChild("Sheet");
  sheet.AddComponent<RectTransform>().Stretch();
  sheet.AddComponent<UiImage>(Picture::None, Vec4(1.0f));
  sdk::RatingCard& card = world.CreateNode("RateUs").AddComponent<sdk::RatingCard>();
  host.RunFrame();
  EXPECT_GT(Share(pictures.Shoot(world, WIDTH, HEIGHT, "QUIVER_RATING_SHOTS", "rating-none.png"), sheet, IsWhite),
            0.99f)
      << "no card before the prompt shows";

  world.GetSystem<sdk::Services>().Rating().Show();
  host.RunFrame();
  card.PickStars(3);
  const Image image = pictures.Shoot(world, WIDTH, HEIGHT, "QUIVER_RATING_SHOTS", "rating-card.png");
  ASSERT_FALSE(image.Empty());
  for (int i = 0; i < 5; ++i) {
    const float amber = Share(image, *card.Star(i), IsAmber);
    const float grey = Share(image, *card.Star(i), IsGrey);
    // A drawn star covers some 10 % of its square.
    if (i < 3) {
      EXPECT_GT(amber, 0.07f) << "star " << i + 1;
    } else {
      EXPECT_GT(grey, 0.07f) << "star " << i + 1;
      EXPECT_LT(amber, 0.01f) << "star " << i + 1;
    }
  }
  EXPECT_GT(Share(image, *card.RateButton(), IsGreen), 0.4f);
  EXPECT_LT(Share(image, sheet, IsWhite), 0.6f) << "the game beneath is dimmed, apart from the card itself";
}

}  // namespace
}  // namespace quiver::testing
