/*
 * Runs the showcase application on a host without a window, checking the screenshot file, the
 * per-frame hook, the fixed frame count and the state kept between runs. Each test boots an
 * application on a world of its own and then steps frames by hand. Only the visits test shares
 * anything between runs, through one preference store.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/showcase/ShowcaseApplication.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

TEST(HeadlessHost, WritesAScreenshotAsAPngFile) {
  World world;
  HeadlessHost host(world);
  showcase::ShowcaseApplication app;
  host.Boot(app);
  host.RunFrames(2);
  const std::string path = (std::filesystem::temp_directory_path() / "quiver-headless-shot.png").string();
  // A file left by an earlier run would otherwise hide a screenshot that was never written.
  std::remove(path.c_str());
  ASSERT_TRUE(host.WriteScreenshot(app, path, 90, 160));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[8] = {};
  EXPECT_EQ(std::fread(head, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  EXPECT_EQ(head[3], 'G');
  std::remove(path.c_str());
}

TEST(HeadlessHost, RunsTheApplicationsFrameHookAfterEveryFrame) {
  World world;
  HeadlessHost host(world);
  showcase::ShowcaseApplication app;
  host.Boot(app);
  EXPECT_FALSE(app.SceneReady());
  host.RunFrame();  // the scene loads on the first frame; the hook sees it right after
  EXPECT_TRUE(app.SceneReady());
}

TEST(HeadlessHost, APictureNeverAskedForNeedsNoGpu) {
  // The frame loop alone: no renderer is made (GetRenderer would make one).
  World world;
  HeadlessHost host(world);
  showcase::ShowcaseApplication app;
  host.Boot(app);
  host.RunSeconds(1.0f);
  // One second makes exactly 60 frames.
  EXPECT_EQ(world.GetTime().FrameCount, 60);
}

TEST(ShowcaseOnAHost, CountsVisitsAndKeepsTheSwarmsPlaceAcrossQuitAndStart) {
  MemoryPreferenceStore preferences;
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    World world;
    HeadlessHost host(world);
    showcase::ShowcaseApplication app;
    host.Boot(app, &preferences);
    host.RunFrames(2);
    EXPECT_EQ(app.Visits(), visit);
    // Each visit finds what the one before it set: 0, then 0.5, then 1.0.
    EXPECT_FLOAT_EQ(app.SwarmOffset(), visit == 1 ? 0.0f : 0.5f * static_cast<float>(visit - 1));
    world.FindObjectOfType<showcase::SwarmSteering>()->SetOffset(0.5f * static_cast<float>(visit));
    // The quit must be announced while the world still exists.
    world.NotifyApplicationQuit();
  }
  EXPECT_EQ(preferences.GetInt(showcase::VISITS_KEY), 3);
  // The last offset, 1.5, is stored as a whole number of thousandths.
  EXPECT_EQ(preferences.GetInt(showcase::OFFSET_KEY), 1500);
}

}  // namespace
}  // namespace quiver
