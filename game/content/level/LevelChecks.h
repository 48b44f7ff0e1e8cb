#pragma once
// The judge's notebook and its common checks, shared by the level validator (LevelValidation.cpp)
// and the level ends, each of which judges its own section of the file (ends/). Every check writes
// the problems it finds here, each with its field's path; past MAX_LISTED_PROBLEMS they are only
// counted.
//
// The validator asks every level end in four stages, in the order its own checks run:
//   Counts   the lengths of the section's lists (a file beyond them is judged no further)
//   Extents  the section's own tracks, right after the level's tracks
//   Limits   texts and coordinates within their bounds
//   Rules    whether the values make a playable end

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/JoinText.h"
#include "game/content/level/LevelValidation.h"

namespace quiver {

enum class LevelCheckStage { Counts, Extents, Limits, Rules };

class LevelChecks {
 public:
  // Problems listed for one file; the rest are counted in one last line. A thousand rows at one
  // place would otherwise list half a million clashes.
  static constexpr size_t MAX_LISTED_PROBLEMS = 200;

  template <class... Parts>
  static std::string Text(const Parts&... parts) {
    return JoinText(parts...);
  }
  static std::string Index(const std::string& path, size_t i) { return Text(path, "[", i, "]"); }
  static std::string Member(const std::string& path, const char* name) {
    return path.empty() ? name : path + "." + name;
  }
  static std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

  void Problem(std::string path, std::string message);
  size_t ProblemCount() const { return _problems.size(); }

  // A fraction of a track the field must give (present) and keep within [min, max].
  void CheckFraction(double value, bool present, const std::string& path, double min, double max, const char* what);
  void CheckVec3(const std::vector<float>& v, const std::string& path);
  // An enemy's kind: given, and one of the enemy types.
  void CheckKind(const std::string& kind, const std::string& path);
  // A sideways place x on a road width wide; what names the thing standing there ("the enemy").
  void CheckOnRoad(float x, float width, const std::string& path, const char* what);
  // A camera's field of view, in degrees.
  void CheckFieldOfView(float degrees, const std::string& path);

  // -- limits --
  void CheckCount(size_t count, size_t max, const std::string& path, const char* what);
  void CheckText(const std::string& text, const std::string& path);
  // Each of the numbers (x, y, z) of a point or offset; a wrong count is reported with the rest.
  void CheckCoordinates(const std::vector<float>& v, const std::string& path);
  // A track's points: their count, their coordinates and the length they span.
  void CheckTrackExtent(const std::vector<std::vector<float>>& points, const std::string& path);

 protected:
  std::vector<LevelProblem> _problems;
  size_t _unlisted = 0;
};

}  // namespace quiver
