// The standard end's section of the level file (StandardEnd.h): reading it, its defaults, and its
// checks at each stage of the validator.
#include <cmath>
#include <string>
#include <utility>

#include "game/content/level/LevelChecks.h"
#include "game/content/level/LevelFile.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/ends/StandardEnd.h"

namespace quiver {

namespace {

constexpr const char* SECTION = "standardEnd";

// Shared by both end cameras. A camera placed on its own target has no direction to look in, so
// that is refused. The two points are compared only when each has three numbers; otherwise two
// equally malformed lists would draw this report as well.
void CheckEndCamera(LevelChecks& c, const LevelEndCamera& camera, const FieldPath& path) {
  c.CheckVec3(camera.Position, path.Member("position"));
  c.CheckVec3(camera.LookAt, path.Member("lookAt"));
  if (camera.Position.size() == 3 && camera.LookAt.size() == 3 && camera.Position == camera.LookAt) {
    c.Problem(path.Member("lookAt"), "the camera looks at its own place; give a point away from it");
  }
  c.CheckFieldOfView(camera.FieldOfView, path.Member("fieldOfView"));
}

}  // namespace

// Places are measured from the track's end, not from the platform's edge. With the default gap of
// 4 and size of 12 by 40 the platform covers x -6 to 6 and z 4 to 44, so every place here lies on
// it. A file that leaves the section out gets this list with those defaults; changing either side
// must keep them in step, or the level fails its own check.
std::vector<LevelEndEnemy> DefaultStandardEndEnemies() {
  // Two bosses wide apart behind a screen of small ones: a formation left narrow meets only the
  // middle; it takes a fan of about a fifth of the full spread to reach both bosses.
  return {
      {"minion", false, {-1.0f, 22.0f}, true, true}, {"minion", false, {1.0f, 22.0f}, true, true},
      {"regular", false, {0.0f, 26.0f}, true, true}, {"giant", true, {-3.0f, 32.0f}, true, true},
      {"giant", true, {3.0f, 32.0f}, true, true},
  };
}

void LevelEndEnemy::Read(JsonReader& reader) {
  reader.Field("kind", Kind);
  reader.Field("boss", Boss);
  // Place starts as [0, 0], which is also a place a file could write, so this flag is what tells a
  // missing place from a given one.
  HasPlace = reader.FieldIfGiven("place", Place);
  reader.Field("paysCoins", PaysCoins);
}

void LevelStandardEnd::Read(JsonReader& reader) {
  reader.Field("gap", Gap);
  reader.Field("size", Size);
  reader.Field("enemies", Enemies);
  reader.Field("wideCamera", Wide);
  reader.Field("closeUpCamera", CloseUp);
}

void ReadStandardEnd(JsonReader& reader, LevelFile& level) {
  // A section that is present gets no default enemies. If it names none, the list stays empty and
  // the level is reported for having no boss.
  if (reader.Has(SECTION)) {
    reader.Field(SECTION, level.StandardEnd);
  } else {
    level.StandardEnd.Enemies = DefaultStandardEndEnemies();
  }
}

void CheckStandardEnd(const LevelFile& level, LevelChecks& c, LevelCheckStage stage) {
  const LevelStandardEnd& end = level.StandardEnd;
  switch (stage) {
    case LevelCheckStage::Counts:
      c.CheckCount(end.Enemies.size(), LevelLayout::MAX_END_ENEMIES, "standardEnd.enemies", "enemies on the platform");
      return;
    // Nothing to measure here: this end has no control points, only a gap and a size, which the
    // later stages bound.
    case LevelCheckStage::Extents:
      return;
    case LevelCheckStage::Limits:
      // Walks however many numbers the file gave, since the demand for exactly two comes only with
      // the rules. Only the upper bound is judged here; the minimum of 2 is part of the rules as
      // well.
      for (size_t i = 0; i < end.Size.size(); ++i) {
        if (!(end.Size[i] <= LevelLayout::MAX_END_SIZE)) {
          c.Problem(FieldPath("standardEnd.size", i), "the platform is at most ", LevelLayout::MAX_END_SIZE,
                    " wide and long, got ", end.Size[i]);
        }
      }
      for (size_t e = 0; e < end.Enemies.size(); ++e)
        c.CheckText(end.Enemies[e].Kind, FieldPath("standardEnd.enemies", e).Member("kind"));
      // Pairs each camera with its path so both go through the same checks; the pointers spare
      // copying the cameras into the list.
      for (const auto& [camera, name] :
           {std::pair{&end.Wide, "standardEnd.wideCamera"}, std::pair{&end.CloseUp, "standardEnd.closeUpCamera"}}) {
        const FieldPath path(name);
        c.CheckCoordinates(camera->Position, path.Member("position"));
        c.CheckCoordinates(camera->LookAt, path.Member("lookAt"));
      }
      return;
    case LevelCheckStage::Rules: {
      if (!(end.Gap >= 0.0f && end.Gap <= 100.0f)) c.Problem("standardEnd.gap", "the gap is 0 to 100, got ", end.Gap);
      // Guards the enemy checks below, which index both numbers of the size. When the size is bad,
      // enemies are not measured against it, so one wrong size does not bring a false report for
      // each of them.
      const bool sized = end.Size.size() == 2 && end.Size[0] >= 2.0f && end.Size[1] >= 2.0f;
      if (!sized) c.Problem("standardEnd.size", "expected [width, length], each at least 2");
      int bosses = 0;
      for (size_t e = 0; e < end.Enemies.size(); ++e) {
        const LevelEndEnemy& enemy = end.Enemies[e];
        const FieldPath path("standardEnd.enemies", e);
        c.CheckKind(enemy.Kind, path.Member("kind"));
        // Counted whether or not the enemy has other problems, so a boss with a bad place does not
        // also cause the report that there is no boss.
        bosses += enemy.Boss ? 1 : 0;
        if (!enemy.HasPlace || enemy.Place.size() != 2) {
          c.Problem(path.Member("place"), "missing: give the enemy's place [x, z] on the platform");
        } else if (sized && !(std::fabs(enemy.Place[0]) <= end.Size[0] * 0.5f && enemy.Place[1] >= end.Gap &&
                              enemy.Place[1] <= end.Gap + end.Size[1])) {
          c.Problem(path.Member("place"), "the enemy must stand on the platform (x within ", end.Size[0] * 0.5f,
                    ", z from ", end.Gap, " to ", end.Gap + end.Size[1], "), got [", enemy.Place[0], ", ",
                    enemy.Place[1], "]");
        }
      }
      // Without a boss the first death on the platform wins: legal, but never what an author means.
      if (bosses == 0) c.Problem("standardEnd.enemies", "the standard end needs at least one boss (\"boss\": true)");
      CheckEndCamera(c, end.Wide, "standardEnd.wideCamera");
      CheckEndCamera(c, end.CloseUp, "standardEnd.closeUpCamera");
      return;
    }
  }
}

}  // namespace quiver
