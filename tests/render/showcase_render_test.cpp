// Draws the showcase offscreen and checks that what should be on screen is where it should be:
// sky at the top, the road under the swarm, red glass on the left, blue glass on the right, the
// arrows where the camera sees them, and the arrows following a drag. Regions, not golden images:
// the checks hold whatever the GPU's rounding.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "app/showcase/ShowcaseApplication.h"
#include "engine/input/Input.h"
#include "host/headless/HeadlessHost.h"
#include "render/CameraMatrices.h"

namespace quiver {
namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

using Colour = std::function<bool(Rgba)>;

bool IsSky(Rgba c) { return c.B > 200 && c.B > c.R + 20; }
bool IsRoad(Rgba c) { return c.B >= c.R && c.B - c.R < 40 && c.R > 60 && c.R < 170 && c.G < 180; }
bool IsRedGlass(Rgba c) { return c.R > c.G + 50 && c.R > c.B + 50; }
bool IsBlueGlass(Rgba c) { return c.B > c.R + 60 && c.B > c.G + 30; }
// Shafts are light wood, heads grey metal, fletching red: anything warm against the cool road.
bool IsArrow(Rgba c) { return c.R > c.B + 30; }

class ShowcaseRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    showcase::ShowcaseOptions options;
    options.Moving = false;  // the swarm holds still at its start, so the picture is known
    app = std::make_unique<showcase::ShowcaseApplication>(options);
    host.Boot(*app);
    host.RunFrames(3);
    ASSERT_TRUE(app->SceneReady());
  }

  Image Picture() {
    Image image = host.Capture(*app, WIDTH, HEIGHT);
    if (image.Empty()) ADD_FAILURE() << "no offscreen GL (EGL surfaceless) on this machine";
    return image;
  }

  // Where a world point lands in the picture, in image coordinates (y from the top).
  std::pair<int, int> PixelOf(Vec3 world) {
    Vec3 s;
    EXPECT_TRUE(WorldToScreen(app->Camera(host.GetWorld()), Vec2(WIDTH, HEIGHT), world, s));
    return {static_cast<int>(s.x), HEIGHT - 1 - static_cast<int>(s.y)};
  }

  // The share of pixels in a square of the given half size around (x, y) that pass the test.
  static float Share(const Image& image, std::pair<int, int> at, int half, const Colour& test) {
    int hits = 0, total = 0;
    for (int y = at.second - half; y <= at.second + half; ++y) {
      for (int x = at.first - half; x <= at.first + half; ++x) {
        if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) continue;
        ++total;
        if (test(image.At(x, y))) ++hits;
      }
    }
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
  }

  static Vec3 OnTrack(float z, float side, float height) { return Vec3(showcase::TrackCentreX(z) + side, height, z); }

  World world;
  HeadlessHost host{world};
  std::unique_ptr<showcase::ShowcaseApplication> app;
};

TEST_F(ShowcaseRenderTest, EachPartOfTheSceneShowsInItsOwnColourWhereTheCameraSeesIt) {
  const Image image = Picture();
  ASSERT_FALSE(image.Empty());
  const float swarmZ = showcase::ShowcaseOptions{}.StartZ;
  struct Region {
    const char* What;
    std::pair<int, int> At;
    int Half;
    Colour Test;
    float AtLeast;
  };
  const Region regions[] = {
      {"sky above the track", {WIDTH / 2, 4}, 3, IsSky, 0.9f},
      {"road between the swarm and the first gates", PixelOf(OnTrack(swarmZ + 10.0f, 0.0f, 0.0f)), 3, IsRoad, 0.9f},
      {"red glass on the left", PixelOf(OnTrack(showcase::FIRST_GATE_Z, -1.4f, 0.45f)), 4, IsRedGlass, 0.9f},
      {"blue glass on the right", PixelOf(OnTrack(showcase::FIRST_GATE_Z, 1.4f, 0.45f)), 4, IsBlueGlass, 0.9f},
      {"arrows of the swarm", PixelOf(OnTrack(swarmZ, 0.0f, showcase::SWARM_HEIGHT)), 12, IsArrow, 0.05f},
  };
  for (const Region& r : regions) {
    SCOPED_TRACE(r.What);
    const Rgba c = image.At(std::clamp(r.At.first, 0, WIDTH - 1), std::clamp(r.At.second, 0, HEIGHT - 1));
    EXPECT_GE(Share(image, r.At, r.Half, r.Test), r.AtLeast)
        << "at " << r.At.first << "," << r.At.second << " the colour is " << int(c.R) << " " << int(c.G) << " "
        << int(c.B);
  }
  // Screenshots keep an opaque alpha even where glass was blended over the road.
  EXPECT_EQ(image.At(PixelOf(OnTrack(showcase::FIRST_GATE_Z, -1.4f, 1.0f)).first, HEIGHT / 2).A, 255);
}

TEST_F(ShowcaseRenderTest, ADragToTheRightCarriesTheArrowsToTheRight) {
  Input& input = world.GetSystem<Input>();
  const float startZ = showcase::ShowcaseOptions{}.StartZ;
  const Vec3 before = OnTrack(startZ, 0.0f, showcase::SWARM_HEIGHT);
  // A finger down in the middle of the 1080-pixel-wide screen, dragged 360 px right.
  input.QueueEvent({PointerEvent::Kind::Down, 0, Vec2(540, 600)});
  host.RunFrame();
  for (int step = 1; step <= 6; ++step) {
    input.QueueEvent({PointerEvent::Kind::Move, 0, Vec2(540.0f + 60.0f * static_cast<float>(step), 600)});
    host.RunFrame();
  }
  input.QueueEvent({PointerEvent::Kind::Up, 0, Vec2(900, 600)});
  host.RunFrames(2);

  const float expected = 360.0f * showcase::TRACK_WIDTH / 1080.0f;
  EXPECT_NEAR(app->SwarmOffset(), expected, 1e-3f);
  EXPECT_EQ(app->Drags(), 1);

  const Image image = Picture();
  ASSERT_FALSE(image.Empty());
  const Vec3 after = OnTrack(startZ, expected, showcase::SWARM_HEIGHT);
  EXPECT_GT(PixelOf(after).first, PixelOf(before).first);
  EXPECT_GE(Share(image, PixelOf(after), 12, IsArrow), 0.05f);
  EXPECT_LT(Share(image, PixelOf(before), 6, IsArrow), Share(image, PixelOf(after), 6, IsArrow));
}

// The renderer and its passes skip GL calls that would repeat a value GL already holds, and send
// only the interface vertices that changed: a frame drawn after another of a different size must
// come out as if it were the first.
TEST_F(ShowcaseRenderTest, APictureDrawnAgainAfterAnotherSizeIsTheSamePicture) {
  const Image first = Picture();
  ASSERT_FALSE(first.Empty());
  const Image other = host.Capture(*app, WIDTH / 2, HEIGHT / 3);
  ASSERT_FALSE(other.Empty());
  const Image again = Picture();
  ASSERT_EQ(again.Pixels.size(), first.Pixels.size());
  EXPECT_TRUE(again.Pixels == first.Pixels);
}

TEST_F(ShowcaseRenderTest, PicturesComeAtTheSizeAskedFor) {
  const std::pair<int, int> sizes[] = {{64, 64}, {100, 300}, {1080, 1920}};
  for (const auto& [w, h] : sizes) {
    const Image image = host.Capture(*app, w, h);
    EXPECT_EQ(image.Width, w);
    EXPECT_EQ(image.Height, h);
    EXPECT_EQ(image.Pixels.size(), static_cast<size_t>(w * h * 4));
  }
}

}  // namespace
}  // namespace quiver
