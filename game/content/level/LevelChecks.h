#pragma once
// The judge's notebook and its common checks, shared by the level validator (LevelValidation.cpp)
// and the level ends, each of which judges its own section of the file (ends/). Every check writes
// the problems it finds here, each with its field's path (FieldPath); past MAX_LISTED_PROBLEMS they
// are only counted.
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

// A field's path in the file, kept as its parts and written out only for a problem: nearly every
// field a check looks at is fine, and spelling each one's path out would be wasted work and code.
// Each part is a name, an index or both, after the part it hangs from:
//
//   const FieldPath row("gates", 4);              // gates[4]
//   const FieldPath slot = row.Member("right");   // gates[4].right
//   Problem(slot.Member("amount"), ...);          // gates[4].right.amount
//
// A part only points at the one it hangs from, which must outlive it: a named path, or a
// temporary within the call it is handed to. A plain name ("camera.distance") is a whole path.
class FieldPath {
 public:
  // Not explicit: a check is handed a field's name as its path.
  FieldPath(const char* name) : _name(name) {}
  FieldPath(const char* name, size_t index) : _name(name), _index(index) {}

  // path.name, path.name[index], path[index]
  [[nodiscard]] FieldPath Member(const char* name) const { return {this, name, NO_INDEX}; }
  [[nodiscard]] FieldPath Member(const char* name, size_t index) const { return {this, name, index}; }
  [[nodiscard]] FieldPath Index(size_t index) const { return {this, nullptr, index}; }

  // "gates[4].right.amount"
  [[nodiscard]] std::string Text() const;

 private:
  static constexpr size_t NO_INDEX = static_cast<size_t>(-1);
  FieldPath(const FieldPath* parent, const char* name, size_t index) : _parent(parent), _name(name), _index(index) {}
  void AppendTo(std::string& out) const;

  const FieldPath* _parent = nullptr;
  const char* _name = nullptr;
  size_t _index = NO_INDEX;
};

class LevelChecks {
 public:
  // Problems listed for one file; the rest are counted in one last line. A thousand rows at one
  // place would otherwise list half a million clashes.
  static constexpr size_t MAX_LISTED_PROBLEMS = 200;

  template <class... Parts>
  static std::string Text(const Parts&... parts) {
    return JoinText(parts...);
  }
  static std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

  void Problem(const FieldPath& path, std::string message);
  void Problem(const FieldPath& path, const char* message);
  // A message of several parts, written as Text writes them, straight into its place in the list:
  // no message is put together at each check only to be moved there (nor one past the listed ones).
  template <class First, class... Rest>
  requires(sizeof...(Rest) > 0) void Problem(const FieldPath& path, const First& first, const Rest&... rest) {
    if (std::string* message = NewProblem(path)) AppendText(*message, first, rest...);
  }
  size_t ProblemCount() const { return _problems.size(); }

  // A fraction of a track the field must give (present) and keep within [min, max].
  void CheckFraction(double value, bool present, const FieldPath& path, double min, double max, const char* what);
  void CheckVec3(const std::vector<float>& v, const FieldPath& path);
  // An enemy's kind: given, and one of the enemy types.
  void CheckKind(const std::string& kind, const FieldPath& path);
  // A sideways place x on a road width wide; what names the thing standing there ("the enemy").
  void CheckOnRoad(float x, float width, const FieldPath& path, const char* what);
  // A camera's field of view, in degrees.
  void CheckFieldOfView(float degrees, const FieldPath& path);

  // -- limits --
  void CheckCount(size_t count, size_t max, const FieldPath& path, const char* what);
  void CheckText(const std::string& text, const FieldPath& path);
  // Each of the numbers (x, y, z) of a point or offset; a wrong count is reported with the rest.
  void CheckCoordinates(const std::vector<float>& v, const FieldPath& path);
  // A track's points: their count, their coordinates and the length they span.
  void CheckTrackExtent(const std::vector<std::vector<float>>& points, const FieldPath& path);

 protected:
  // The message of a new problem at path, to be written; nullptr past MAX_LISTED_PROBLEMS (then
  // the problem is only counted).
  std::string* NewProblem(const FieldPath& path);

  std::vector<LevelProblem> _problems;
  size_t _unlisted = 0;
};

}  // namespace quiver
