#pragma once
// A minimal level scene "Level_n", until the authored levels are built from their files: an
// object named and tagged "Gameplay" carrying the level's Gameplay, and a follow camera tagged
// "ArrowFollowerCamera" (a VirtualCamera with a third-person follow body and a composer, both
// aimed at the Gameplay object). Nothing raises the level's events by itself: tests raise them.

#include <cstdint>

#include "game/base/SceneTags.h"

namespace quiver {

class Scene;

inline constexpr const char* GAMEPLAY_TAG = Tags::GAMEPLAY;

void BuildMinimalLevel(Scene& scene, int32_t level);

}  // namespace quiver
