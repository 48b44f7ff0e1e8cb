#include "game/content/level/AuthoredLevels.h"

#include "engine/core/Log.h"
#include "game/content/MinimalLevel.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"

namespace quiver {

void BuildAuthoredLevel(Scene& scene, int32_t level) {
  if (BuildLevelScene(scene, level)) return;
  Log::Warning("Level ", level, ": ", LevelFileName(level),
               " could not be built; playing the minimal level instead (add or fix the file in the level folder)");
  BuildMinimalLevel(scene, level);
}

}  // namespace quiver
