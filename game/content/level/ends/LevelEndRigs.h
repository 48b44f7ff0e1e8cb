#pragma once
// The rigs of the two level ends, built from their sections of the level file. Both stand where the
// finish track ends (origin), facing the way it runs there (forward, level), and start inactive:
// Gameplay activates the one it arms.
//
//   StandardLevelEnd   StandardEndRig.cpp: platform, run-on road, ArrowsSpreader with its wide and
//                      close-up cameras, ArrowThrower (inactive), PlatformEnemies (bosses crowned)
//   BonusLevelEnd      BonusEndRig.cpp: LevelEndBonusWithMultipliers, BonusTrack, the multiplier
//                      platforms, BonusEnemies, BonusFinishLine, BonusCamera

#include "engine/core/Math.h"
#include "game/content/level/LevelFile.h"

namespace quiver {

class LevelEndBonusWithMultipliers;
class Scene;
class StandardLevelEndPlatform;

StandardLevelEndPlatform& BuildStandardEndRig(Scene& scene, const LevelStandardEnd& end, Vec3 origin, Vec3 forward);
LevelEndBonusWithMultipliers& BuildBonusEndRig(Scene& scene, const LevelBonusEnd& end, Vec3 origin, Vec3 forward);

}  // namespace quiver
