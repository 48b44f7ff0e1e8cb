#pragma once
// The build list of the game (the order is a contract: levels are unloaded by build index):
//   0      "sorvane_scene"   the analytics service's start-up; hands over to "Main"
//   1      "Main"            the persistent main scene
//   n + 1  "Level_n"         the scene of authored level n, n = 1 to MAX_LEVELS

#include <cstdint>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/SceneManager.h"

namespace quiver {

// Fills the scene of authored level n (1 to MAX_LEVELS). Shared: every level scene of the build list
// holds the one builder.
using LevelBuilder = SharedCallback<void(Scene& scene, int32_t level)>;

// The 22 scenes; levels are built by levelBuilder (the minimal level when empty).
[[nodiscard]] std::vector<SceneDefinition> GameBuildList(const LevelBuilder& levelBuilder = {});

}  // namespace quiver
