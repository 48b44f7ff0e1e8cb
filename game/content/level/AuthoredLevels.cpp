#include "game/content/level/AuthoredLevels.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaidOnce.h"
#include "game/content/MinimalLevel.h"
#include "game/content/level/FallbackLevel.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"

namespace quiver {

namespace {

// True the first time these problems are seen: a level lost and restarted is built again, and its
// file's problems need saying only once.
bool FirstReport(const LevelLoadResult& loaded) {
  static SaidOnce reported;
  std::string key;
  for (const std::string& problem : loaded.Problems) key += problem + "\n";
  return reported.First(key);
}

}  // namespace

void BuildAuthoredLevel(Scene& scene, int32_t level) {
  const LevelLoadResult loaded = ReadLevel(level);
  // A level that reads and passes judgement builds; the builder logs anything it still refuses.
  if (loaded.Ok() && BuildLevelFromFile(scene, *loaded.Level, LevelFileName(level))) return;
  if (FirstReport(loaded)) {
    for (const std::string& problem : loaded.Problems) Log::Error(problem);
    Log::Error("Level ", level, ": ", LevelFileName(level),
               " could not be built; playing the fallback level instead (add or fix the file in the level folder)");
  }
  if (const LevelFile* fallback = FallbackLevel();
      fallback && BuildLevelFromFile(scene, *fallback, std::string(FALLBACK_LEVEL_NAME))) {
    return;
  }
  // Only a broken build of the game itself gets here: a scene that at least hands over a Gameplay.
  Log::Error("Level ", level, ": the fallback level could not be built either; playing the minimal level");
  BuildMinimalLevel(scene, level);
}

}  // namespace quiver
