#pragma once
// The level builder the real game plays with: level n is built from levels/Level_<n>.json, and a
// level whose file is missing or has problems (logged by the loader) becomes the minimal level,
// so the loader still has a "Gameplay" to hand over and the game keeps running.
//
//   InstallGame(world, GameOptions{.Levels = BuildAuthoredLevel});

#include <cstdint>

namespace quiver {

class Scene;

void BuildAuthoredLevel(Scene& scene, int32_t level);

}  // namespace quiver
