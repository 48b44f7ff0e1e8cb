/*
 * Lists the scenes by pushing boot, main and then the levels in rising order, so each scene's
 * position in the vector is its build index.
 */
#include "game/content/GameBuildList.h"

#include "game/content/BootScene.h"
#include "game/content/MainScene.h"
#include "game/content/MinimalLevel.h"
#include "game/base/GameplayConsts.h"
#include "game/core/LevelLoader.h"

namespace quiver {

std::vector<SceneDefinition> GameBuildList(const LevelBuilder& levelBuilder) {
  const LevelBuilder build = levelBuilder ? levelBuilder : LevelBuilder(&BuildMinimalLevel);
  std::vector<SceneDefinition> scenes;
  scenes.push_back({BOOT_SCENE_NAME, &BuildBootScene});
  scenes.push_back({MAIN_SCENE_NAME, &BuildMainScene});
  for (int32_t level = 1; level <= GameplayConsts::MAX_LEVELS; ++level) {
    // Captures by value, because the definitions outlive this function's locals and the loop
    // counter.
    scenes.push_back({LevelLoader::SceneNameOf(level), [build, level](Scene& scene) { build(scene, level); }});
  }
  return scenes;
}

}  // namespace quiver
