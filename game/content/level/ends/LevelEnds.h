#pragma once
// The level ends, one row an end: how its section of the level file is read and judged and how its
// rig is built. Every rig stands where the finish track ends (origin), facing the way it runs there
// (forward, level), and starts inactive: Gameplay activates the one it arms.
//
//   StandardLevelEnd   StandardEnd.h: "standardEnd"; the platform, run-on road, ArrowsSpreader with
//                      its wide and close-up cameras, ArrowThrower (inactive), PlatformEnemies
//                      (bosses crowned)
//   BonusLevelEnd      BonusEnd.h: "bonusEnd"; LevelEndBonusWithMultipliers, BonusTrack, the
//                      multiplier platforms, BonusEnemies, BonusFinishLine, BonusCamera
//
// LevelFile::Read reads, ValidateLevel judges and the level builder builds every row in order. A
// new level end is its files here (its header, section and rig), its member of LevelFile and its
// row of LEVEL_ENDS (LevelEnds.cpp).

#include <array>

#include "engine/core/Math.h"

namespace quiver {

class Gameplay;
class JsonReader;
class LevelChecks;
class Scene;
enum class LevelCheckStage;
struct LevelFile;

struct LevelEnd {
  // Reads the end's section into its member of the level, or gives that member its defaults when
  // the file leaves the section out.
  void (*Read)(JsonReader& reader, LevelFile& level);
  // Judges the end's section at one stage of the validator (LevelChecks.h).
  void (*Check)(const LevelFile& level, LevelChecks& checks, LevelCheckStage stage);
  // Builds the rig from its section of the level and sets the Gameplay fields that name it.
  void (*Build)(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay);
};

// Every level end, in the order they are read, judged and built (and appear in the scene).
extern const std::array<LevelEnd, 2> LEVEL_ENDS;

}  // namespace quiver
