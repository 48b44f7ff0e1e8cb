#pragma once
// The real camera of the game: a node "Main Camera" (tag "MainCamera") in the persistent "Main"
// scene carrying the CameraBrain. Level scenes bring only virtual cameras; the brain shows the one
// of highest priority and blends between them, and the hosts draw what it reports.

#include "engine/scene/Scene.h"
#include "game/base/SceneTags.h"

namespace quiver {

class Node;

inline constexpr const char* MAIN_CAMERA_NAME = "Main Camera";
inline constexpr const char* MAIN_CAMERA_TAG = Tags::MAIN_CAMERA;

// Adds the real camera to scene and returns its node.
Node& BuildMainCamera(Scene& scene);

}  // namespace quiver
