// The bonus end's section of the level file (BonusEnd.h): reading it, its defaults, and its checks
// at each stage of the validator.
#include <cmath>
#include <string>

#include "game/content/level/LevelChecks.h"
#include "game/content/level/LevelFile.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/ends/BonusEnd.h"

namespace quiver {

namespace {

constexpr const char* SECTION = "bonusEnd";

}  // namespace

std::vector<LevelMultiplierPlatform> DefaultBonusPlatforms() {
  std::vector<LevelMultiplierPlatform> platforms;
  // Places the platforms at about 0.15, 0.30, 0.45, 0.60 and 0.75 of the track, all short of the
  // default finish at 0.95. HasAt is set by hand because no reader ran and the checks test it. The
  // empty label leaves the text to the rig, which works out the multiplier from the platform's
  // index.
  for (int i = 0; i < 5; ++i) platforms.push_back({0.15 + 0.15 * i, true, 3.0f, ""});
  return platforms;
}

void LevelMultiplierPlatform::Read(JsonReader& reader) {
  // HasAt keeps a file that gave no "at" apart from one that gave 0.0; the rules stage needs the
  // difference to judge the position only when there is one.
  HasAt = reader.FieldIfGiven("at", At);
  reader.Field("length", Length);
  reader.Field("label", Label);
}

void LevelBonusEnd::Read(JsonReader& reader) {
  reader.Field("points", Points);
  reader.Field("width", Width);
  reader.Field("platforms", Platforms);
  reader.Field("enemies", Enemies);
  reader.Field("finishAt", FinishAt);
  reader.Field("ladder", Ladder);
  reader.Field("camera", Camera);
}

void ReadBonusEnd(JsonReader& reader, LevelFile& level) {
  // The default platforms come in only when the whole section is left out. A section that is
  // present gets none added, even if it lists no platforms. With no section, the other members
  // keep their initialisers from the struct.
  if (reader.Has(SECTION)) {
    reader.Field(SECTION, level.BonusEnd);
  } else {
    level.BonusEnd.Platforms = DefaultBonusPlatforms();
  }
}

// One call judges one stage. Counts, Extents and Limits return inside the switch; only Rules
// breaks out of it and reaches the checks below, so a check added after the switch belongs to
// Rules alone.
void CheckBonusEnd(const LevelFile& level, LevelChecks& c, LevelCheckStage stage) {
  const LevelBonusEnd& end = level.BonusEnd;
  using LevelLayout::MAX_COORDINATE;
  switch (stage) {
    case LevelCheckStage::Counts:
      c.CheckCount(end.Platforms.size(), LevelLayout::MAX_PLATFORMS, "bonusEnd.platforms", "multiplier platforms");
      c.CheckCount(end.Enemies.size(), LevelLayout::MAX_BONUS_ENEMIES, "bonusEnd.enemies",
                   "enemies on the bonus track");
      c.CheckCount(end.Ladder.size(), LevelLayout::MAX_LADDER, "bonusEnd.ladder", "rungs in the ladder");
      return;
    case LevelCheckStage::Extents:
      c.CheckTrackExtent(end.Points, "bonusEnd.points");
      return;
    case LevelCheckStage::Limits:
      for (size_t k = 0; k < end.Platforms.size(); ++k)
        c.CheckText(end.Platforms[k].Label, FieldPath("bonusEnd.platforms", k).Member("label"));
      for (size_t e = 0; e < end.Enemies.size(); ++e)
        c.CheckText(end.Enemies[e].Kind, FieldPath("bonusEnd.enemies", e).Member("kind"));
      c.CheckCoordinates(end.Camera.ShoulderOffset, "bonusEnd.camera.shoulderOffset");
      c.CheckCoordinates(end.Camera.TrackedOffset, "bonusEnd.camera.trackedOffset");
      // Written as a negated comparison so that a NaN, which fails every ordering, is reported
      // too. The range checks further down use the same form.
      if (!(end.Camera.Distance <= MAX_COORDINATE)) {
        c.Problem("bonusEnd.camera.distance", "the distance is at most ", MAX_COORDINATE, ", got ",
                  end.Camera.Distance);
      }
      return;
    case LevelCheckStage::Rules:
      break;
  }
  // No points at all is legal: the rig then lays its own straight track of six points 30 apart,
  // 150 in all. Once any point is given, the list must hold at least two.
  if (!end.Points.empty()) {
    if (end.Points.size() < 2) {
      c.Problem("bonusEnd.points", "the bonus track needs at least 2 control points, got ", end.Points.size());
    }
    for (size_t p = 0; p < end.Points.size(); ++p) {
      const FieldPath pointPath("bonusEnd.points", p);
      if (end.Points[p].size() != 3) {
        c.Problem(pointPath, "a control point is three numbers [x, y, z], got ", end.Points[p].size());
      } else if (p > 0 && end.Points[p - 1] == end.Points[p]) {
        c.Problem(pointPath, "stands on the control point before it; control points must be apart");
      }
    }
  }
  if (!(end.Width >= 2.0f && end.Width <= 40.0f))
    c.Problem("bonusEnd.width", "a track is 2 to 40 units wide, got ", end.Width);
  // The flag is a fixed true because the finish line has a default of 0.95 and no record of
  // whether the file gave it, unlike the positions of platforms and enemies.
  c.CheckFraction(end.FinishAt, true, "bonusEnd.finishAt", 0.02, 0.99, "the bonus finish line");
  double last = 0.0;
  for (size_t k = 0; k < end.Platforms.size(); ++k) {
    const LevelMultiplierPlatform& platform = end.Platforms[k];
    const FieldPath path("bonusEnd.platforms", k);
    c.CheckFraction(platform.At, platform.HasAt, path.Member("at"), 0.01, 0.99, "a platform");
    // Exactly on the line is refused as well: with the finish at 0.95, a platform at 0.95 is a
    // problem and one at 0.94 is not.
    if (platform.HasAt && platform.At >= end.FinishAt) {
      c.Problem(path.Member("at"), "the platform stands at or past the bonus finish line (", end.FinishAt, "), got ",
                platform.At);
    }
    // Equal positions count as out of order, so 0.30 followed by 0.30 is reported. The first
    // platform has nothing before it, which is why the starting 0.0 is never compared. A platform
    // without "at" skips this test.
    if (platform.HasAt && k > 0 && !(platform.At > last)) {
      c.Problem(path.Member("at"), "platforms go in rising order along the track, after ", last, ", got ", platform.At);
    }
    // The lower bound is exclusive and the upper inclusive: 0.2 is refused, 30 passes.
    if (!(platform.Length > 0.2f && platform.Length <= 30.0f)) {
      c.Problem(path.Member("length"), "a platform is more than 0.2 and at most 30 long, got ", platform.Length);
    }
    last = platform.At;
  }
  for (size_t e = 0; e < end.Enemies.size(); ++e) {
    const LevelEnemy& enemy = end.Enemies[e];
    const FieldPath path("bonusEnd.enemies", e);
    c.CheckKind(enemy.Kind, path.Member("kind"));
    c.CheckFraction(enemy.At, enemy.HasAt, path.Member("at"), 0.01, 0.99, "an enemy");
    if (enemy.HasAt && enemy.At >= end.FinishAt) {
      c.Problem(path.Member("at"), "the enemy stands at or past the bonus finish line (", end.FinishAt, "), got ",
                enemy.At);
    }
    // Measured against the bonus track's own width, which may differ from that of the track before
    // it.
    c.CheckOnRoad(enemy.X, end.Width, path.Member("x"), "the enemy");
  }
  if (end.Ladder.empty()) c.Problem("bonusEnd.ladder", "the row's ladder needs at least one half-width, got none");
  for (size_t i = 0; i < end.Ladder.size(); ++i) {
    // Equal neighbours pass: 0.3, 0.7, 0.7 is accepted, while 0.7, 0.3 is reported at index 1. The
    // first rung is tested only for being above 0.
    if (!(end.Ladder[i] > 0.0f) || (i > 0 && !(end.Ladder[i] >= end.Ladder[i - 1]))) {
      c.Problem(FieldPath("bonusEnd.ladder", i), "half-widths are above 0 and ascend, got ", end.Ladder[i]);
    }
  }
  const LevelCamera& camera = end.Camera;
  c.CheckVec3(camera.ShoulderOffset, "bonusEnd.camera.shoulderOffset");
  c.CheckVec3(camera.TrackedOffset, "bonusEnd.camera.trackedOffset");
  c.CheckVec3(camera.Damping, "bonusEnd.camera.damping");
  c.CheckFieldOfView(camera.FieldOfView, "bonusEnd.camera.fieldOfView");
}

}  // namespace quiver
