#pragma once
// The standard end: its section of the level file ("standardEnd"), what a level that leaves it out
// gets, and its row of LEVEL_ENDS (LevelEnds.h): reading the section (StandardEndFile.cpp), judging
// it (StandardEndFile.cpp) and building its rig (StandardEndRig.cpp).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/level/LevelRecords.h"

namespace quiver {

class Gameplay;
class LevelChecks;
class Scene;
class StandardLevelEndPlatform;
enum class LevelCheckStage;
struct LevelFile;

// An enemy standing on the standard end's platform.
struct LevelEndEnemy {
  std::string Kind;                      // giant, regular, minion, horde, shield
  bool Boss = false;                     // the level is won when every boss is down
  std::vector<float> Place{0.0f, 0.0f};  // [x, z] on the platform, in the rig's frame
  bool HasPlace = false;
  bool PaysCoins = true;

  void Read(JsonReader& reader);
};

// The standard end: a platform straight on from the finish track's last point (the rig's frame:
// origin there, z along the track's direction there), its enemies and its two cameras.
struct LevelStandardEnd {
  float Gap = 4.0f;                       // from the track's end to the platform's near edge
  std::vector<float> Size{12.0f, 40.0f};  // [width, length]
  std::vector<LevelEndEnemy> Enemies;
  LevelEndCamera Wide;
  LevelEndCamera CloseUp{{0.0f, 3.5f, 4.0f}, {0.0f, 1.0f, 30.0f}, 55.0f};

  void Read(JsonReader& reader);
};

// Two bosses wide apart behind a screen of small ones.
std::vector<LevelEndEnemy> DefaultStandardEndEnemies();

// -- the row --
void ReadStandardEnd(JsonReader& reader, LevelFile& level);
void CheckStandardEnd(const LevelFile& level, LevelChecks& checks, LevelCheckStage stage);
// Builds the rig, inactive, and hands Gameplay its platform, spreader and thrower.
void RigStandardEnd(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay);

}  // namespace quiver
