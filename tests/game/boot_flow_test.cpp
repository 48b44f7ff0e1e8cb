/*
 * Follows the game from its start to a playable level: the order of the scenes in the build list,
 * the hand-over from the boot scene to Main and on to the level, and the step to level 2 after a
 * win. It also checks what the start options change, namely remote values given as arguments and
 * an analytics file in the data folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/Input.h"
#include "game_fixture.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace quiver {
namespace {

using BootFlowTest = testing::GameTest;

TEST_F(BootFlowTest, TheBuildListHoldsTheBootSceneMainAndTwentyLevelsByIndex) {
  InstallGame(*world, {});
  const SceneManager& scenes = world->Scenes();
  ASSERT_EQ(scenes.SceneCountInBuild(), 22);
  EXPECT_EQ(scenes.SceneNameAt(0), "sorvane_scene");
  EXPECT_EQ(scenes.SceneNameAt(1), "Main");
  // The boot scene and Main take indices 0 and 1, so level n sits at n + 1: Level_1 at 2, Level_20
  // at 21.
  for (int level = 1; level <= 20; ++level) EXPECT_EQ(scenes.SceneNameAt(level + 1), "Level_" + std::to_string(level));
}

TEST_F(BootFlowTest, TheBootSceneHandsOverToMainWhichLoadsTheFirstLevel) {
  InstallGame(*world, {});
  // The start is followed one frame at a time: the boot scene is there after the first, Main has
  // replaced it after the second, and the level is loaded after the third.
  host->RunFrame();
  ASSERT_NE(world->Scenes().GetSceneByName("sorvane_scene"), nullptr);
  host->RunFrame();
  EXPECT_EQ(world->Scenes().GetSceneByName("sorvane_scene"), nullptr);
  ASSERT_NE(world->Scenes().GetSceneByName("Main"), nullptr);
  host->RunFrame();
  EXPECT_EQ(LoadedLevelName(), "Level_1");
  EXPECT_EQ(world->Scenes().GetActiveScene()->Name(), "Level_1");

  Node* loader = world->FindWithTag("LevelLoader");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->Name(), "LevelLoader");
  EXPECT_EQ(loader->GetScene()->Name(), "Main");
  EXPECT_EQ(world->GetTime().TargetFrameRate, 60);
  EXPECT_FALSE(world->GetSystem<Input>().MultiTouchEnabled());
}

TEST_F(BootFlowTest, WinningTheFirstLevelStoresLevel2AndLoadsLevel2) {
  StartGame();
  EXPECT_EQ(LoadedLevelName(), "Level_1");
  // This reference ends with the Level_1 scene, so it is not used after the wait below.
  Gameplay& first = *LoadedGameplay();
  first.HandleGameStarted();
  first.RaisePassedFinishLine(25);
  first.RaiseLevelFinished();
  first.RaiseNextLevelRequested();
  ASSERT_TRUE(host->RunUntil([this] { return LoadedLevelName() == "Level_2"; }, 10));
  EXPECT_EQ(Prefs().GetInt("Level", 0), 2);
  EXPECT_EQ(world->Scenes().GetSceneByName("Level_1"), nullptr);
  EXPECT_EQ(Loader().RawLevel(), 2);
}

TEST_F(BootFlowTest, RemoteValuesFromTheCommandLineReachTheGame) {
  GameOptions options;
  // Both spellings are covered: the pair as an argument of its own after --remote, and joined to
  // it by an equals sign.
  options.Arguments = {"--remote", "RestartFromLevel=9", "--remote=GameSpeed=12.5"};
  // Raw level 21 is one past the twenty level scenes, so RestartFromLevel picks the scene.
  Prefs().SetInt("Level", 21);
  InstallGame(*world, options);
  ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10));
  EXPECT_EQ(LoadedLevelName(), "Level_9");
  EXPECT_EQ(RemoteConfigAPI::GAME_SPEED(), 12.5f);
}

TEST_F(BootFlowTest, WithADataFolderTheAnalyticsAreAppendedToItsFile) {
  // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/quiver-boot-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  GameOptions options;
  options.DataDir = folder;
  InstallGame(*world, options);
  ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 10));

  const std::string path = std::string(folder) + "/analytics.jsonl";
  // The game is still running here, so the line has to be in the file already rather than waiting
  // for the shutdown.
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr) << path;
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  std::fclose(file);
  EXPECT_EQ(std::string(line), "{\"kind\":\"level_started\",\"level\":1}\n");
  // The file goes first, because a folder can only be removed when empty.
  std::remove(path.c_str());
  std::remove(folder);
}

}  // namespace
}  // namespace quiver
