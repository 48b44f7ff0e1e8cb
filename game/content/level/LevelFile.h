#pragma once
// A level file (levels/Level_<n>.json) as read from JSON. The format is documented in
// levels/README.md; this header, LevelRecords.h and the level ends' headers (ends/) mirror it member
// by member. Reading only checks the kinds of values (a number where a number belongs); whether the
// values make a playable level is judged by ValidateLevel (LevelValidation.h), and only a level
// that passes is ever built.
//
// Members that a file must give carry a Has... flag set when the member was present, so that a
// misspelt required field is reported as missing instead of silently taking a default.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonReader.h"
#include "game/content/level/LevelRecords.h"
#include "game/content/level/ends/BonusEnd.h"
#include "game/content/level/ends/StandardEnd.h"

namespace quiver {

struct LevelFile {
  int32_t Format = 1;
  std::string Name;
  std::string StartTrack;  // "" = the first track
  std::vector<LevelTrack> Tracks;
  std::vector<LevelJunction> Junctions;
  std::vector<LevelAnalyzerZone> AnalyzerZones;
  std::vector<LevelGateRow> Gates;
  std::vector<LevelEnemy> Enemies;
  std::vector<LevelRider> Riders;    // mid-track enemies that ride the track
  std::vector<LevelWalker> Walkers;  // mid-track enemies that walk onto the road
  LevelFinishLine FinishLine;
  bool HasFinishLine = false;
  LevelArrowPool Arrows;
  LevelSteering Steering;
  LevelCamera Camera;
  // The level ends' sections, one member an end (each declared, read and judged in ends/, by its
  // row of LEVEL_ENDS). Both ends are built in every level; the flow activates the one it uses.
  // Left out, each takes its end's defaults (a level that gives neither still plays either end).
  LevelStandardEnd StandardEnd;
  LevelBonusEnd BonusEnd;

  void Read(JsonReader& reader);
};

}  // namespace quiver
