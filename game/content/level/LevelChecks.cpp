/*
 * Tests values read from a level file against their limits and records a readable message for
 * whatever fails. Every message passes through NewProblem, which adds an entry with the field's
 * path spelled out and hands back its empty text for the caller to fill. The checks return
 * nothing, so a caller sees the outcome only in the problem list they share.
 */
#include "game/content/level/LevelChecks.h"

#include <cmath>

#include "engine/core/Math.h"
#include "game/base/EnumNames.h"
#include "game/content/level/LevelLayout.h"

namespace quiver {

std::string FieldPath::Text() const {
  std::string text;
  AppendTo(text);
  return text;
}

// The parent writes first, so the recursion reaches the root and the parts come out outermost
// first. An index adds no dot: "points" with index 2, then Index(0), gives points[2][0].
void FieldPath::AppendTo(std::string& out) const {
  if (_parent) _parent->AppendTo(out);
  if (_name) {
    if (_parent) out.push_back('.');
    out.append(_name);
  }
  if (_index != NO_INDEX) out.append(JoinText("[", _index, "]"));
}

void LevelChecks::Problem(const FieldPath& path, std::string message) {
  if (std::string* written = NewProblem(path)) *written = std::move(message);
}

void LevelChecks::Problem(const FieldPath& path, const char* message) {
  if (std::string* written = NewProblem(path)) written->assign(message);
}

// The pointer aims into _problems, so it must be used before the next problem is added, which may
// move the entries. With 200 listed, a further call only raises _unlisted and ProblemCount stays
// at 200.
std::string* LevelChecks::NewProblem(const FieldPath& path) {
  if (_problems.size() >= MAX_LISTED_PROBLEMS) {
    ++_unlisted;
    return nullptr;
  }
  _problems.push_back({path.Text(), std::string()});
  return &_problems.back().Message;
}

// The range test is negated as a whole so that NaN, for which both comparisons are false, is
// reported too; the road, field of view and coordinate checks do the same.
void LevelChecks::CheckFraction(double value, bool present, const FieldPath& path, double min, double max,
                                const char* what) {
  if (!present) {
    Problem(path, "missing: give ", what, ", a fraction of the track from ", min, " to ", max);
  } else if (!(value >= min && value <= max)) {
    Problem(path, what, " must lie from ", min, " to ", max, " along the track, got ", value);
  }
}

void LevelChecks::CheckVec3(const std::vector<float>& v, const FieldPath& path) {
  if (v.size() != 3) Problem(path, "expected three numbers [x, y, z], got ", v.size());
}

void LevelChecks::CheckKind(const std::string& kind, const FieldPath& path) {
  if (kind.empty()) {
    Problem(path, "missing: give the kind, one of ", JoinedNames(ENEMY_TYPE_NAMES));
  } else if (!LevelLayout::ParseEnemyKind(kind)) {
    Problem(path, "the kind is one of ", JoinedNames(ENEMY_TYPE_NAMES), ", got ", Quoted(kind));
  }
}

// Both edges count as on the track: with a width of 4, x = 2 or -2 passes and 2.1 is reported.
void LevelChecks::CheckOnRoad(float x, float width, const FieldPath& path, const char* what) {
  if (!(std::fabs(x) <= width * 0.5f)) {
    Problem(path, what, " must stand on the track, within ", width * 0.5f, " of its centre line, got ", x);
  }
}

void LevelChecks::CheckFieldOfView(float degrees, const FieldPath& path) {
  if (!(degrees > 1.0f && degrees < 179.0f)) {
    Problem(path, "the field of view lies between 1 and 179 degrees, got ", degrees);
  }
}

void LevelChecks::CheckCount(size_t count, size_t max, const FieldPath& path, const char* what) {
  if (count > max) Problem(path, "at most ", max, " ", what, ", got ", count);
}

void LevelChecks::CheckText(const std::string& text, const FieldPath& path) {
  if (text.size() > LevelLayout::MAX_TEXT_LENGTH) {
    Problem(path, "a name or word is at most ", LevelLayout::MAX_TEXT_LENGTH, " bytes long, got ", text.size());
  }
}

void LevelChecks::CheckCoordinates(const std::vector<float>& v, const FieldPath& path) {
  for (size_t i = 0; i < v.size(); ++i) {
    if (!(std::fabs(v[i]) <= LevelLayout::MAX_COORDINATE)) {
      Problem(path.Index(i), "a coordinate lies within ", LevelLayout::MAX_COORDINATE, " of 0, got ", v[i]);
    }
  }
}

void LevelChecks::CheckTrackExtent(const std::vector<std::vector<float>>& points, const FieldPath& path) {
  CheckCount(points.size(), LevelLayout::MAX_TRACK_POINTS, path, "control points in a track");
  if (points.size() > LevelLayout::MAX_TRACK_POINTS) return;
  const size_t before = _problems.size();
  for (size_t p = 0; p < points.size(); ++p) CheckCoordinates(points[p], path.Index(p));
  // The length is not summed once a coordinate of this track has been listed as out of bounds.
  if (_problems.size() != before) return;
  double length = 0.0;
  for (size_t p = 1; p < points.size(); ++p) {
    // A point without exactly three numbers drops the segments on either side of it, which keeps
    // the indexing in bounds. Points (0,0,0), (3,4,0) and (3,4,10) give 5 + 10 = 15.
    if (points[p].size() == 3 && points[p - 1].size() == 3) {
      const glm::dvec3 a(points[p - 1][0], points[p - 1][1], points[p - 1][2]);
      const glm::dvec3 b(points[p][0], points[p][1], points[p][2]);
      length += glm::length(b - a);
    }
  }
  if (length > LevelLayout::MAX_TRACK_LENGTH) {
    Problem(path, "a track is at most ", LevelLayout::MAX_TRACK_LENGTH, " units long from point to point, got ",
            length);
  }
}

}  // namespace quiver
