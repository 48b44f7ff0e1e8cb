#pragma once
// The rigs of the two level ends, built from their sections of the level file. Both stand where the
// finish track ends (origin), facing the way it runs there (forward, level), and start inactive:
// Gameplay activates the one it arms.
//
//   StandardLevelEnd   StandardEndRig.cpp: platform, run-on road, ArrowsSpreader with its wide and
//                      close-up cameras, ArrowThrower (inactive), PlatformEnemies (bosses crowned)
//   BonusLevelEnd      BonusEndRig.cpp: LevelEndBonusWithMultipliers, BonusTrack, the multiplier
//                      platforms, BonusEnemies, BonusFinishLine, BonusCamera
//
// The level builder builds every row of LEVEL_END_RIGS (LevelEnds.cpp) in order; a row builds its
// rig and hands it to the level's Gameplay (the fields Gameplay arms it by). A new level end is its
// rig file here and its row there.

#include <array>

#include "engine/core/Math.h"
#include "game/content/level/LevelFile.h"

namespace quiver {

class Gameplay;
class LevelEndBonusWithMultipliers;
class Scene;
class StandardLevelEndPlatform;

struct LevelEndRig {
  // Builds the rig from its section of the level and sets the Gameplay fields that name it.
  void (*Build)(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay);
};

// Every level end's rig, in the order they are built (and appear in the scene).
extern const std::array<LevelEndRig, 2> LEVEL_END_RIGS;

// -- the rows --
void RigStandardEnd(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay);
void RigBonusEnd(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay);

// -- the rigs themselves --

StandardLevelEndPlatform& BuildStandardEndRig(Scene& scene, const LevelStandardEnd& end, Vec3 origin, Vec3 forward);
LevelEndBonusWithMultipliers& BuildBonusEndRig(Scene& scene, const LevelBonusEnd& end, Vec3 origin, Vec3 forward);

}  // namespace quiver
