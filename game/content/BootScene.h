#pragma once
// The boot scene "sorvane_scene" (build index 0): the analytics service's start-up, where the
// application always starts. Its ServiceStartup hands over to "Main".

#include "game/base/SceneTags.h"

namespace quiver {

class Scene;

inline constexpr const char* BOOT_SCENE_NAME = SceneNames::BOOT;

void BuildBootScene(Scene& scene);

}  // namespace quiver
