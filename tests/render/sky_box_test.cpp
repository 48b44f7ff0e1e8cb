// The sky is drawn only inside SkyBox: every pixel left out must be one whose view ray does not
// rise (there the sky is its horizon colour, which the clear already laid down).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "render/CameraMatrices.h"

namespace quiver {
namespace {

// Checks SkyBox against a pixel-by-pixel answer: for several camera attitudes, Rises decides
// whether the view ray through each pixel climbs, and the climbing pixels are counted inside and
// outside the returned box. Both work from the same inverse view-projection matrix and camera
// position, with rows counted from the bottom. A second test pins the box's edges for a level
// camera.
constexpr int WIDTH = 90;
constexpr int HEIGHT = 160;

struct Case {
  const char* Name;
  float PitchDown;  // degrees below level
  float Roll;       // degrees
  bool Shows;
  bool Whole;
};

CameraState CameraFor(const Case& c) {
  CameraState camera;
  camera.Position = Vec3(1.0f, 6.0f, -8.0f);
  camera.FieldOfView = 60.0f;
  // The pitch acts first, then the roll turns the result about the world's z axis; swapping the
  // factors changes the view whenever both are set.
  camera.Rotation = glm::angleAxis(glm::radians(c.Roll), Vec3(0, 0, 1)) *
                    glm::angleAxis(glm::radians(c.PitchDown), Vec3(1, 0, 0));
  return camera;
}

// The sky shader's test, pixel by pixel: does the ray through this pixel's centre rise?
bool Rises(const Mat4& inverse, Vec3 cameraPosition, int x, int y) {
  const Vec2 ndc((static_cast<float>(x) + 0.5f) / WIDTH * 2.0f - 1.0f, (static_cast<float>(y) + 0.5f) / HEIGHT * 2.0f - 1.0f);
  const Vec4 corner = inverse * Vec4(ndc, 1.0f, 1.0f);
  // The far point's height above the camera, corner.y / corner.w - cameraPosition.y, times
  // |corner.w|: no division is needed, and the flip keeps the sign right when w is negative.
  const float ray = (corner.y - cameraPosition.y * corner.w) * (corner.w < 0.0f ? -1.0f : 1.0f);
  return ray > 1e-6f * std::abs(corner.w);
}

TEST(SkyBox, LeavesOutOnlyPixelsBelowTheHorizon) {
  const Case cases[] = {
      {"looking up", -40.0f, 0.0f, true, true},
      {"looking level", 0.0f, 0.0f, true, false},
      {"looking a little down", 20.0f, 0.0f, true, false},
      {"level and rolled", 0.0f, 25.0f, true, false},
      {"down and rolled", 15.0f, -30.0f, true, false},
      {"looking at the ground", 70.0f, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const CameraState camera = CameraFor(c);
    const Mat4 viewProjection = ProjectionMatrix(camera, static_cast<float>(WIDTH) / HEIGHT) * ViewMatrix(camera);
    const Mat4 inverse = glm::inverse(viewProjection);
    PixelBox box;
    const bool shows = SkyBox(inverse, camera.Position, WIDTH, HEIGHT, box);
    EXPECT_EQ(shows, c.Shows);
    if (shows) {
      // A box that covered the whole picture every time would leave nothing outside and pass the
      // count below, so its extent is checked too.
      EXPECT_EQ(box.Width == WIDTH && box.Height == HEIGHT, c.Whole);
      EXPECT_GE(box.X, 0);
      EXPECT_GE(box.Y, 0);
      EXPECT_LE(box.X + box.Width, WIDTH);
      EXPECT_LE(box.Y + box.Height, HEIGHT);
    }
    int risingInside = 0, risingOutside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        if (!Rises(inverse, camera.Position, x, y)) continue;
        // Testing shows first keeps the box from being read when SkyBox reported no sky.
        const bool inside =
            shows && x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height;
        ++(inside ? risingInside : risingOutside);
      }
    }
    EXPECT_EQ(risingOutside, 0) << "pixels above the horizon left out of the box";
    EXPECT_EQ(risingInside > 0, c.Shows);
  }
}

TEST(SkyBox, ALevelCameraDrawsTheUpperHalfOnly) {
  const CameraState camera = CameraFor({"level", 0.0f, 0.0f, true, false});
  const Mat4 inverse =
      glm::inverse(ProjectionMatrix(camera, static_cast<float>(WIDTH) / HEIGHT) * ViewMatrix(camera));
  PixelBox box;
  ASSERT_TRUE(SkyBox(inverse, camera.Position, WIDTH, HEIGHT, box));
  EXPECT_EQ(box.X, 0);
  EXPECT_EQ(box.Width, WIDTH);
  // Row 80's centre lies at 80.5 / 160 * 2 - 1 = 0.00625, just above the level horizon, and row
  // 79's just below it.
  EXPECT_NEAR(box.Y, HEIGHT / 2, 2);
  EXPECT_EQ(box.Y + box.Height, HEIGHT);
}

}  // namespace
}  // namespace quiver
