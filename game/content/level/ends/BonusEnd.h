#pragma once
// The bonus end: its section of the level file ("bonusEnd"), what a level that leaves it out gets,
// and its row of LEVEL_ENDS (LevelEnds.h): reading the section (BonusEndFile.cpp), judging it
// (BonusEndFile.cpp) and building its rig (BonusEndRig.cpp).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/level/LevelRecords.h"

namespace quiver {

class Gameplay;
class LevelChecks;
class LevelEndBonusWithMultipliers;
class Scene;
enum class LevelCheckStage;
struct LevelFile;

// A multiplier platform of the bonus track.
struct LevelMultiplierPlatform {
  double At = 0.0;  // fraction along the bonus track
  bool HasAt = false;
  float Length = 3.0f;
  std::string Label;  // "" = the coin multiplier the run reaches on it ("x2.2", "x3.6", ...)

  void Read(JsonReader& reader);
};

// The bonus end: its own track (by default straight on from the finish track's last point),
// multiplier platforms, enemies on it, its finish line and its follow camera.
struct LevelBonusEnd {
  std::vector<std::vector<float>> Points;  // [x, y, z] each; none = 150 straight on from the track's end
  float Width = 6.0f;
  std::vector<LevelMultiplierPlatform> Platforms;
  std::vector<LevelEnemy> Enemies;  // their "track" is the bonus track whatever it says
  double FinishAt = 0.95;
  std::vector<float> Ladder{0.3f, 0.7f, 1.1f, 1.5f, 2.3f};  // half-widths of the row, ascending
  LevelCamera Camera{0, {0.0f, 6.0f, -0.14f}, 8.0f, {0.0f, 1.0f, 7.0f}, 60.0f, {0.2f, 0.3f, 0.0f}};

  void Read(JsonReader& reader);
};

// Five platforms evenly along the bonus track.
std::vector<LevelMultiplierPlatform> DefaultBonusPlatforms();

// -- the row --
void ReadBonusEnd(JsonReader& reader, LevelFile& level);
void CheckBonusEnd(const LevelFile& level, LevelChecks& checks, LevelCheckStage stage);
void RigBonusEnd(Scene& scene, const LevelFile& level, Vec3 origin, Vec3 forward, Gameplay& gameplay);

LevelEndBonusWithMultipliers& BuildBonusEndRig(Scene& scene, const LevelBonusEnd& end, Vec3 origin, Vec3 forward);

}  // namespace quiver
