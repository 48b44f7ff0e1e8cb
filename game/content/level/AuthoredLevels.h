#pragma once
// The level builder the real game plays with: level n is built from levels/Level_<n>.json. A level
// whose file is missing or cannot be built becomes the fallback level (FallbackLevel.h), a short
// level that can be won or lost, so the flow goes on: its popups, the next level, the saved
// progress. The problems are logged once per file and problem (a restart builds the level again
// without repeating them), with one line saying the fallback is played:
//
//   Level_6.json: cannot be opened at levels/Level_6.json (No such file or directory); check the level folder (QUIVER_LEVELS_DIR)
//   Level 6: Level_6.json could not be built; playing the fallback level instead (add or fix the file in the level folder)
//
//   InstallGame(world, GameOptions{.Levels = BuildAuthoredLevel});

#include <cstdint>

namespace quiver {

class Scene;

void BuildAuthoredLevel(Scene& scene, int32_t level);

}  // namespace quiver
