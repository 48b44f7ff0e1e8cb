/*
 * Loads levels whose follow camera is complete, partly built or absent, and checks where the game
 * places it. The levels are built in code by StartWith, which gives the camera values of 9
 * throughout, so a setting that was not applied shows up at once. Placement comes from the
 * defaults or from a remote JSON value, which must be set before the level starts.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/content/MinimalLevel.h"
#include "game_fixture.h"

namespace quiver {
namespace {

// How much of the follow camera a level has, from no node at all to a camera with both its body
// and its composer.
enum class Rig { None, NodeWithoutVirtualCamera, Full, NoComposer };

// Levels whose follow camera is built as asked, starting from settings no remote rule gives.
class CameraParameterSetterTest : public testing::GameTest {
 protected:
  void StartWith(Rig rig, int32_t rawLevel) {
    Prefs().SetInt("Level", rawLevel);
    StartGame([rig](Scene& scene, int32_t) {
      Node& gameplay = scene.CreateNode("Gameplay");
      gameplay.SetTag("Gameplay");
      gameplay.AddComponent<Gameplay>();
      // Each early return leaves the rig at the stage its name says; Gameplay is created before
      // them, so the level has it with every rig.
      if (rig == Rig::None) return;
      Node& node = scene.CreateNode("FollowCamera");
      node.SetTag("ArrowFollowerCamera");
      if (rig == Rig::NodeWithoutVirtualCamera) return;
      VirtualCamera& camera = node.AddComponent<VirtualCamera>();
      ThirdPersonFollow& body = camera.AddThirdPersonFollow();
      body.ShoulderOffset = {9, 9, 9};
      body.CameraDistance = 9;
      if (rig == Rig::Full) camera.AddComposer().TrackedObjectOffset = {9, 9, 9};
    });
  }
  // Null both when the tagged node is absent and when it carries no virtual camera.
  VirtualCamera* Camera() const {
    Node* node = world->FindWithTag("ArrowFollowerCamera");
    return node ? node->GetComponent<VirtualCamera>() : nullptr;
  }
};

TEST_F(CameraParameterSetterTest, EveryLoadedLevelPlacesTheFollowCameraFromTheDefaults) {
  StartWith(Rig::Full, 1);
  ASSERT_NE(Camera(), nullptr);
  EXPECT_EQ(Camera()->GetThirdPersonFollow()->ShoulderOffset, Vec3(0.0f, 4.08f, -0.14f));
  EXPECT_EQ(Camera()->GetThirdPersonFollow()->CameraDistance, 5.0f);
  EXPECT_EQ(Camera()->GetComposer()->TrackedObjectOffset, Vec3(0.0f, 1.0f, 7.0f));
}

TEST_F(CameraParameterSetterTest, RemoteSettingsPlaceTheCameraWithTheMinimumDistanceOnTightLevels) {
  SetRemote(
      "ArrowFollowerCamera",
      R"({"ShoulderOffset": {"x": 1, "y": 2, "z": 3}, "TrackerOffset": {"x": 4, "y": 5, "z": 6}, "CameraDistance": 2})");
  // The remote distance of 2 comes out as 3, the minimum on this level, while both offsets are
  // taken as given.
  StartWith(Rig::Full, 23);  // plays level 6
  EXPECT_EQ(Camera()->GetThirdPersonFollow()->ShoulderOffset, Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(Camera()->GetThirdPersonFollow()->CameraDistance, 3.0f);
  EXPECT_EQ(Camera()->GetComposer()->TrackedObjectOffset, Vec3(4.0f, 5.0f, 6.0f));
}

TEST_F(CameraParameterSetterTest, ALevelWithoutAFollowCameraIsLeftAloneAndDoesNotFixTheSettings) {
  const Rig rigs[] = {Rig::None, Rig::NodeWithoutVirtualCamera};
  for (const Rig rig : rigs) {
    // A new world for each rig, so the settings cached for one cannot answer for the next.
    TearDown();
    SetUp();
    SetRemote("ArrowFollowerCamera", R"({"CameraDistance": 2})");
    LogCapture capture;
    StartWith(rig, 5);
    // Neither a missing node nor a missing camera is worth a warning, unlike the missing composer
    // in the next test.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    // The first level that has the camera is the one that decides the cached settings.
    EXPECT_EQ(RemoteConfigAPI::ArrowFollowerCameraSettings(6).CameraDistance, 3.0f);
  }
}

TEST_F(CameraParameterSetterTest, ACameraWithoutAComposerGetsItsBodyPlacedAndAWarning) {
  LogCapture capture;
  // The warning is expected here, so it is captured without being printed.
  capture.SetQuiet(true);
  StartWith(Rig::NoComposer, 1);
  EXPECT_EQ(Camera()->GetThirdPersonFollow()->CameraDistance, 5.0f);
  EXPECT_EQ(Camera()->GetThirdPersonFollow()->ShoulderOffset, Vec3(0.0f, 4.08f, -0.14f));
  EXPECT_TRUE(capture.ContainsSubstring("has no composer"));
}

}  // namespace
}  // namespace quiver
