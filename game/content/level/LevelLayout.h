#pragma once
// Shared readings of a level file that validation and the builder must agree on: which track a
// name means, where each gate of a row stands and how wide it is, and the names of operations and
// enemy kinds as files write them.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/spline/SplineDirection.h"
#include "game/content/level/LevelFile.h"
#include "game/base/GameEnums.h"

namespace quiver {

namespace LevelLayout {

// A moving gate sweeps from its starting offset out to this far right of the centre line and back.
inline constexpr float MOVING_GATE_SWEEP_END = 1.9f;
// Two rows of gates the swarm can ride through one after the other must stand at least this far
// apart (as a fraction of the track), or the second is taken for the first and not counted.
inline constexpr double MIN_ROW_SEPARATION = 0.01;
// Space left between neighbouring gates of a row when their width comes from the track.
inline constexpr float GATE_GAP = 0.2f;
// Largest gap allowed between the points a junction joins.
inline constexpr float JUNCTION_TOLERANCE = 0.05f;

// How much one level file may hold. A file beyond any of these is refused before it is judged
// further or built, so that a broken or hostile file cannot take the game's memory or time (a
// control point two billion units out once made the track sampler take 3 GB). Each stands far
// above what the authored levels use: at most ~8 KB, 10 tracks of up to 10 points, 316 units of
// track, coordinates within 465, 6 junctions, 25 rows, 27 enemies, 12 enemies on the platform.
inline constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
inline constexpr float MAX_COORDINATE = 10000.0f;   // each of x, y, z of a control point or a camera
inline constexpr double MAX_TRACK_LENGTH = 5000.0;  // a track's length, from control point to point
inline constexpr size_t MAX_TEXT_LENGTH = 100;      // a name, kind, operation or label, in bytes
inline constexpr size_t MAX_TRACKS = 64;
inline constexpr size_t MAX_TRACK_POINTS = 256;  // a track's control points (the bonus track's too)
inline constexpr size_t MAX_JUNCTIONS = 64;
inline constexpr size_t MAX_CONNECTIONS = 8;  // of one junction
inline constexpr size_t MAX_ZONES = 64;
inline constexpr size_t MAX_ROWS = 1000;     // rows of gates
inline constexpr size_t MAX_ENEMIES = 1000;  // standing mid-track enemies
inline constexpr size_t MAX_RIDERS = 256;
inline constexpr size_t MAX_WALKERS = 256;
inline constexpr size_t MAX_END_ENEMIES = 256;  // on the standard end's platform
inline constexpr size_t MAX_PLATFORMS = 64;     // multiplier platforms of the bonus end
inline constexpr size_t MAX_BONUS_ENEMIES = 256;
inline constexpr size_t MAX_CURVE_KEYS = 64;    // keys of the steering curve
inline constexpr size_t MAX_LADDER = 64;        // rungs of the bonus row's ladder
inline constexpr float MAX_END_SIZE = 1000.0f;  // the standard end platform's width and length

// The track a name refers to ("" = the start track); nullopt when there is no such track.
[[nodiscard]] std::optional<size_t> FindTrack(const LevelFile& level, std::string_view name);
[[nodiscard]] std::optional<size_t> StartTrack(const LevelFile& level);

[[nodiscard]] std::optional<PassThroughBonus> ParseOperation(std::string_view name);
[[nodiscard]] std::optional<EnemyType> ParseEnemyKind(std::string_view name);
// A rider's "direction": "forward" (the way the swarm rides) or "backward" (toward it).
[[nodiscard]] std::optional<SplineDirection> ParseRideDirection(std::string_view name);
[[nodiscard]] const char* OperationName(PassThroughBonus bonus);
[[nodiscard]] const char* EnemyKindName(EnemyType type);

struct GateSlot {
  const LevelGate* Gate;
  const char* Name;  // "left", "middle", "right"
};
// The row's filled slots, left to right.
[[nodiscard]] std::vector<GateSlot> Slots(const LevelGateRow& row);
// Where a gate of the row stands across a track of trackWidth, and how wide it is.
[[nodiscard]] float GateX(const LevelGateRow& row, const GateSlot& slot, float trackWidth);
[[nodiscard]] float GateWidth(const LevelGateRow& row, const GateSlot& slot, float trackWidth);

[[nodiscard]] inline Vec3 ToVec3(const std::vector<float>& v) {
  return v.size() == 3 ? Vec3(v[0], v[1], v[2]) : Vec3(0.0f);
}

// Place i of the pool's sunflower spiral, in the swarm's frame (x across, y up, z = 0).
[[nodiscard]] Vec3 FormationPlace(const LevelArrowPool& pool, int index);

}  // namespace LevelLayout

}  // namespace quiver
