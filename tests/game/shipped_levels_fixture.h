#pragma once
// A GameTest that plays the level files shipped in the source tree's levels/ folder.

#include <filesystem>

#include "engine/scene/Scene.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game_fixture.h"

namespace quiver::testing {

// The source tree's levels/ folder (this file sits in tests/game/).
inline std::filesystem::path ShippedLevelsFolder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "levels";
}

class ShippedLevelsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetLevelDirectory(ShippedLevelsFolder().string());
  }
  void TearDown() override {
    GameTest::TearDown();
    SetLevelDirectory("");
  }

  // Plays shipped level file n as every level of the game.
  void StartWithLevel(int n) {
    StartGame([this, n](Scene& scene, int32_t) {
      ++builds;
      ASSERT_TRUE(BuildLevelScene(scene, n));
    });
  }

  int builds = 0;  // level scenes built so far
};

}  // namespace quiver::testing
