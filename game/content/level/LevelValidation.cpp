/*
 * Judges a parsed level file against the game's rules and returns the problems found, each a
 * message tied to the path of the field at fault. Sizes and text are judged first, and a level
 * that breaks a limit goes no further. Then come the document, tracks and junctions; when these
 * are sound enough to follow, a walk over the junctions works out which tracks the swarm can ride
 * and in what order. The later checks on finish line, gates, enemies and zones read those ride
 * tables, and fall back to lenient answers when the walk could not be done. Problems gather in one
 * inherited list, so a bad field is reported and the checks carry on.
 */
#include "game/content/level/LevelValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/JoinText.h"
#include "game/content/level/LevelChecks.h"
#include "game/content/level/LevelLayout.h"
#include "game/content/level/ends/LevelEnds.h"
#include "game/base/GameplayConsts.h"
#include "game/base/EnumNames.h"
#include "game/base/GateOperations.h"

namespace quiver {

namespace {

using LevelLayout::FindTrack;

// Riders and walkers stay slower than the swarm's default ride, so the swarm meets them.
constexpr float MAX_MOVER_SPEED = 8.0f;
// Walkers start beside the road, on the ground the camera shows.
constexpr float MAX_WALKER_OFFSET = 20.0f;
// Below this the steering fans the arrows out hundreds of units (1e-45 sent them to infinity and
// stalled the physics).
constexpr float MIN_SPREAD_DIVISOR = 0.01f;

// How the checks name a mid-track enemy of each kind: "missing: give a rider, ...", "the rider
// stands at or past the finish line".
struct MoverWords {
  const char* A;
  const char* The;
};
constexpr MoverWords ENEMY{"an enemy", "the enemy"};
constexpr MoverWords RIDER{"a rider", "the rider"};
constexpr MoverWords WALKER{"a walker", "the walker"};

// One Validator judges one level once: the checks leave their results in members that later checks
// read, and Finish moves the problem list out at the end.
class Validator : public LevelChecks {
 public:
  // Keeps a reference, not a copy, so the level must outlive the validator.
  explicit Validator(const LevelFile& level) : _level(level) {}

  std::vector<LevelProblem> Run() {
    // A file beyond the limits is judged no further: some checks below take time that grows with
    // the square of the counts.
    CheckLimits();
    // The checks after this rely on the counts being within their limits, so a single problem from
    // CheckLimits ends the run here.
    if (!_problems.empty()) return Finish();
    CheckTop();
    CheckTracks();
    // Read before the junction checks add problems of their own, so it speaks for CheckTop and
    // CheckTracks alone. Anything they report, even a wrong format number, keeps the rides from
    // being computed.
    const bool tracksUsable = _problems.empty();
    CheckJunctionShapes();
    // The walk looks up tracks and indexes control points without checking again, so it needs both
    // results. When it is skipped, _ridesKnown stays false and no later check complains about
    // tracks that are not ridden.
    if (tracksUsable && _junctionsUsable) ComputeRides();
    CheckFinishLine();
    CheckZones();
    CheckGates();
    CheckEnemies();
    CheckArrows();
    CheckSteering();
    CheckCamera();
    // The ends judge their rules last, after the shared checks have filled the problem list.
    ForEachEnd(LevelCheckStage::Rules);
    return Finish();
  }

 private:
  std::vector<LevelProblem> Finish() {
    // The closing entry has an empty path because it belongs to no field; FormatProblem then
    // prints it after the file name alone.
    if (_unlisted > 0) _problems.push_back({"", Text("and ", _unlisted, " more problems")});
    // A member is not moved by a plain return, so the move is spelled out to avoid copying the
    // list. The list must not be read afterwards.
    return std::move(_problems);
  }

  // -- helpers --
  // The track index a field names, reporting a bad name; nullopt when it names none.
  std::optional<size_t> TrackOf(const std::string& name, const FieldPath& path) {
    // With no tracks at all, every name would fail to resolve; CheckTop has reported the empty
    // list by then, so nothing is added here.
    std::optional<size_t> track = FindTrack(_level, name);
    if (!track && !_level.Tracks.empty()) {
      if (name.empty()) return std::nullopt;  // the start track itself is reported once, at startTrack
      NoSuchTrack(name, path);
    }
    return track;
  }
  void NoSuchTrack(const std::string& name, const FieldPath& path) {
    Problem(path, "no track is called ", Quoted(name), "; name one of the level's tracks");
  }
  // Answers yes while the rides are unknown, so a broken junction does not bring a false "never
  // rides" report for each thing on the tracks. The mark is kept per track, not per stretch of it.
  bool Ridden(size_t track) const { return !_ridesKnown || _ridden[track] != 0; }
  // An empty track means its name did not resolve, which is TrackOf's business, so this stays
  // silent.
  void CheckRidden(std::optional<size_t> track, const FieldPath& path, const char* what) {
    if (track && !Ridden(*track)) {
      Problem(path, what, " stands on track ", Quoted(_level.Tracks[*track].Name),
              ", which the swarm never rides from the start track");
    }
  }
  // The fallback width of 6 lets the checks across the road still run for something whose track
  // name is wrong. A known track gives its own width, even one CheckTracks has refused.
  float WidthOf(std::optional<size_t> track) const { return track ? _level.Tracks[*track].Width : 6.0f; }
  // Whether the swarm can ride through b after a (or the same track twice).
  bool OneRide(size_t a, size_t b) const {
    // A track always shares a ride with itself, and this needs no table. With the rides unknown
    // every pair counts as one ride, so here the lenient answer for reachability makes the spacing
    // of gate rows stricter.
    if (a == b || !_ridesKnown) return true;
    const size_t n = _level.Tracks.size();
    // Either order will do, since callers pass rows in file order, not in riding order.
    return _reach[a * n + b] != 0 || _reach[b * n + a] != 0;
  }

  // Every level end judges its own section of the file, at each stage in the table's order.
  void ForEachEnd(LevelCheckStage stage) {
    // Each end gets this validator to report through, so its problems join the same list and count
    // in the tests for an empty list, such as the one that ends CheckLimits early.
    for (const LevelEnd& end : LEVEL_ENDS) end.Check(_level, *this, stage);
  }

  // -- limits --
  void CheckLimits() {
    using namespace LevelLayout;
    const LevelFile& l = _level;
    CheckText(l.Name, "name");
    CheckText(l.StartTrack, "startTrack");
    CheckCount(l.Tracks.size(), MAX_TRACKS, "tracks", "tracks in a level");
    CheckCount(l.Junctions.size(), MAX_JUNCTIONS, "junctions", "junctions in a level");
    CheckCount(l.AnalyzerZones.size(), MAX_ZONES, "analyzerZones", "analyzer zones in a level");
    CheckCount(l.Gates.size(), MAX_ROWS, "gates", "rows of gates in a level");
    CheckCount(l.Enemies.size(), MAX_ENEMIES, "enemies", "enemies on the tracks");
    CheckCount(l.Riders.size(), MAX_RIDERS, "riders", "riders in a level");
    CheckCount(l.Walkers.size(), MAX_WALKERS, "walkers", "walkers in a level");
    CheckCount(l.Steering.Curve.size(), MAX_CURVE_KEYS, "steering.curve", "keys in the steering curve");
    // The ends count their own lists before the early return below, so an oversized list in an
    // end's section stops the loops too.
    ForEachEnd(LevelCheckStage::Counts);
    if (!_problems.empty()) return;  // the lists below are within their counts from here on
    for (size_t t = 0; t < l.Tracks.size(); ++t) {
      const FieldPath path("tracks", t);
      CheckText(l.Tracks[t].Name, path.Member("name"));
      CheckTrackExtent(l.Tracks[t].Points, path.Member("points"));
    }
    ForEachEnd(LevelCheckStage::Extents);
    for (size_t j = 0; j < l.Junctions.size(); ++j) {
      const FieldPath path("junctions", j);
      CheckText(l.Junctions[j].Name, path.Member("name"));
      CheckCount(l.Junctions[j].Connections.size(), MAX_CONNECTIONS, path.Member("connections"),
                 "connections in a junction");
      // A junction with too many connections has just been reported but the loop still runs, so it
      // is capped here to keep the work bounded.
      for (size_t c = 0; c < l.Junctions[j].Connections.size() && c < MAX_CONNECTIONS; ++c) {
        CheckText(l.Junctions[j].Connections[c].Track, path.Member("connections", c).Member("track"));
      }
    }
    for (size_t z = 0; z < l.AnalyzerZones.size(); ++z)
      CheckText(l.AnalyzerZones[z].Track, FieldPath("analyzerZones", z).Member("track"));
    for (size_t r = 0; r < l.Gates.size(); ++r) {
      const FieldPath path("gates", r);
      CheckText(l.Gates[r].Track, path.Member("track"));
      for (const LevelLayout::GateSlot& slot : LevelLayout::Slots(l.Gates[r])) {
        CheckText(slot.Gate->Op, path.Member(slot.Name).Member("op"));
      }
    }
    for (size_t e = 0; e < l.Enemies.size(); ++e) {
      const FieldPath path("enemies", e);
      CheckText(l.Enemies[e].Kind, path.Member("kind"));
      CheckText(l.Enemies[e].Track, path.Member("track"));
    }
    for (size_t r = 0; r < l.Riders.size(); ++r) {
      const FieldPath path("riders", r);
      CheckText(l.Riders[r].Kind, path.Member("kind"));
      CheckText(l.Riders[r].Track, path.Member("track"));
      CheckText(l.Riders[r].Direction, path.Member("direction"));
    }
    for (size_t w = 0; w < l.Walkers.size(); ++w) {
      const FieldPath path("walkers", w);
      CheckText(l.Walkers[w].Kind, path.Member("kind"));
      CheckText(l.Walkers[w].Track, path.Member("track"));
    }
    CheckText(l.FinishLine.Track, "finishLine.track");
    CheckCoordinates(l.Camera.ShoulderOffset, "camera.shoulderOffset");
    CheckCoordinates(l.Camera.TrackedOffset, "camera.trackedOffset");
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused as
    // well. The same form serves the other float ranges in this class. A negative distance passes
    // here and is caught by CheckCamera.
    if (!(l.Camera.Distance <= MAX_COORDINATE)) {
      Problem("camera.distance", "the distance is at most ", MAX_COORDINATE, ", got ", l.Camera.Distance);
    }
    ForEachEnd(LevelCheckStage::Limits);
  }

  // -- the document --
  void CheckTop() {
    if (_level.Format != 1) Problem("format", "this game reads level format 1, got ", _level.Format);
    if (_level.Tracks.empty()) Problem("tracks", "a level needs at least one track, got none");
    // An empty startTrack is not a problem at this point; a name that is given must match a track.
    if (!_level.StartTrack.empty() && !FindTrack(_level, _level.StartTrack)) {
      NoSuchTrack(_level.StartTrack, "startTrack");
    }
  }

  // Whether a track listed before track i has its name (a level has a handful of tracks).
  bool NamedBefore(size_t i) const {
    for (size_t j = 0; j < i; ++j) {
      if (_level.Tracks[j].Name == _level.Tracks[i].Name) return true;
    }
    return false;
  }

  // Makes sure of what the ride walk builds on: at least two control points per track, each of
  // three numbers. PointShare divides by the point count less one, so a track with a single point
  // would divide by zero.
  void CheckTracks() {
    for (size_t i = 0; i < _level.Tracks.size(); ++i) {
      const LevelTrack& track = _level.Tracks[i];
      const FieldPath path("tracks", i);
      if (track.Name.empty()) {
        Problem(path.Member("name"), "missing: every track needs a name that gates and junctions refer to");
      } else if (NamedBefore(i)) {
        Problem(path.Member("name"), "another track is already called ", Quoted(track.Name));
      }
      if (!(track.Width >= 2.0f && track.Width <= 40.0f)) {
        Problem(path.Member("width"), "a track is 2 to 40 units wide, got ", track.Width);
      }
      if (track.Points.size() < 2) {
        Problem(path.Member("points"), "a track needs at least 2 control points, got ", track.Points.size());
      }
      for (size_t p = 0; p < track.Points.size(); ++p) {
        const FieldPath pointPath = path.Member("points", p);
        if (track.Points[p].size() != 3) {
          Problem(pointPath, "a control point is three numbers [x, y, z], got ", track.Points[p].size());
        } else if (p > 0 && track.Points[p - 1].size() == 3 &&
                   glm::length(LevelLayout::ToVec3(track.Points[p]) - LevelLayout::ToVec3(track.Points[p - 1])) <
                       0.01f) {
          Problem(pointPath, "stands on the control point before it; control points must be apart");
        }
      }
    }
  }

  // Call this only for a connection that passed the tests in CheckJunctionShapes: its track name
  // is dereferenced and its point index used with no further check.
  Vec3 JoinedPoint(const LevelJunctionConnection& c) const {
    const size_t t = *FindTrack(_level, c.Track);
    return LevelLayout::ToVec3(_level.Tracks[t].Points[static_cast<size_t>(c.Point)]);
  }

  // Checks that every connection names a real control point, and clears _junctionsUsable when one
  // does not or when a junction has fewer than two. A gap between joined points is reported but
  // leaves the flag set, since the walk goes by indices and not by positions.
  void CheckJunctionShapes() {
    for (size_t j = 0; j < _level.Junctions.size(); ++j) {
      const LevelJunction& junction = _level.Junctions[j];
      const FieldPath path("junctions", j);
      if (junction.Connections.size() < 2) {
        Problem(path.Member("connections"), "a junction joins at least 2 tracks, got ", junction.Connections.size());
        _junctionsUsable = false;
      }
      // Kept per junction, so one bad junction does not stop the distances of the others from
      // being measured.
      bool allUsable = true;
      for (size_t c = 0; c < junction.Connections.size(); ++c) {
        const LevelJunctionConnection& connection = junction.Connections[c];
        const FieldPath cPath = path.Member("connections", c);
        const std::optional<size_t> track = FindTrack(_level, connection.Track);
        // An empty name is refused outright here, unlike in TrackOf, where it passes without a
        // report.
        if (connection.Track.empty() || !track) {
          NoSuchTrack(connection.Track, cPath.Member("track"));
          allUsable = false;
          continue;
        }
        const int32_t count = static_cast<int32_t>(_level.Tracks[*track].Points.size());
        if (!connection.HasPoint) {
          Problem(cPath.Member("point"), "missing: give the index of the control point joined here");
          allUsable = false;
        } else if (connection.Point < 0 || connection.Point >= count) {
          Problem(cPath.Member("point"), "track ", Quoted(connection.Track), " has control points 0 to ", count - 1,
                  ", got ", connection.Point);
          allUsable = false;
        } else if (_level.Tracks[*track].Points[static_cast<size_t>(connection.Point)].size() != 3) {
          allUsable = false;
        }
      }
      if (!allUsable) {
        _junctionsUsable = false;
        continue;
      }
      // Distances are taken from connection 0 alone, so two other connections can lie up to twice
      // the tolerance from each other.
      for (size_t c = 1; c < junction.Connections.size(); ++c) {
        const float gap = glm::length(JoinedPoint(junction.Connections[c]) - JoinedPoint(junction.Connections[0]));
        if (gap > LevelLayout::JUNCTION_TOLERANCE) {
          Problem(path.Member("connections", c), "the joined point lies ", gap,
                  " units from connection 0's point; the tracks must meet there");
        }
      }
    }
  }

  // -- rides: where the swarm can go from the start track --
  struct State {
    size_t Track;
    int32_t Entry;  // control point it enters at
  };

  // Adds a state to the list of states met; false when it is there already. A level's rides
  // meet a few states for each junction, so a scan of the list is enough.
  static bool InsertNew(std::vector<State>& met, const State& state) {
    for (const State& m : met) {
      if (m.Track == state.Track && m.Entry == state.Entry) return false;
    }
    met.push_back(state);
    return true;
  }

  // Turns a control point index into the 0 to 1 scale that positions on a track use, so junctions
  // can be compared with the finish line. On a track of 5 points, point 2 gives 2 / 4 = 0.5. The
  // points are taken as evenly spaced, whatever the distances between them.
  double PointShare(size_t track, int32_t point) const {
    const size_t n = _level.Tracks[track].Points.size();
    return static_cast<double>(point) / static_cast<double>(n - 1);
  }

  // The first junction the swarm meets on state's track after its entry point: (junction, point).
  std::optional<std::pair<size_t, int32_t>> NextJunction(const State& state) const {
    std::optional<std::pair<size_t, int32_t>> next;
    for (size_t j = 0; j < _level.Junctions.size(); ++j) {
      for (const LevelJunctionConnection& c : _level.Junctions[j].Connections) {
        // Strictly after the entry, or the walk would find the junction it has just come through
        // again. The dereference relies on CheckJunctionShapes having found every name.
        if (*FindTrack(_level, c.Track) != state.Track || c.Point <= state.Entry) continue;
        // Keeps the lowest point index: from entry 1, with connections at points 5 and 3, the one
        // at 3 wins. When two junctions share a point, the one listed first stays.
        if (!next || c.Point < next->second) next = std::make_pair(j, c.Point);
      }
    }
    return next;
  }

  // Successor states, or none when the ride ends there (at the finish line or a dead end).
  std::vector<State> Step(const State& state, bool report) {
    const std::optional<std::pair<size_t, int32_t>> junction = NextJunction(state);
    const std::optional<size_t> finishTrack =
        _level.HasFinishLine ? FindTrack(_level, _level.FinishLine.Track) : std::nullopt;
    // A finish line at or before the entry point is already behind the swarm and does not end this
    // stretch.
    const bool finishHere =
        finishTrack && *finishTrack == state.Track && _level.FinishLine.At > PointShare(state.Track, state.Entry);
    // The ride ends if the line comes before the next junction or right on it. On a track of 5
    // points entered at 0 with a junction at point 2 (share 0.5), a line at 0.4 or 0.5 ends the
    // ride; one at 0.6 does not, and the swarm goes on through the junction.
    if (finishHere && (!junction || _level.FinishLine.At <= PointShare(state.Track, junction->second))) return {};
    if (!junction) {
      // Reported only when the finish line exists and its track is known; otherwise
      // CheckFinishLine tells of the real cause, and every dead end would repeat it.
      if (report && _level.HasFinishLine && finishTrack) {
        Problem(FieldPath("tracks", state.Track), "the swarm can ride track ", Quoted(_level.Tracks[state.Track].Name),
                " to its end without crossing the finish line; join it onward "
                "with a junction or move the finish line onto it");
      }
      return {};
    }
    const LevelJunction& j = _level.Junctions[junction->first];
    const FieldPath path("junctions", junction->first);
    // CheckJunctionShapes accepts two connections, but a junction the swarm reaches needs a third,
    // as the loop below reads connections 1 and 2.
    if (j.Connections.size() < 3) {
      if (report) {
        Problem(path.Member("connections"),
                "the swarm reaches this junction, so it needs connections 0 (arriving), 1 (left) and 2 "
                "(right), got ",
                j.Connections.size());
      }
      return {};
    }
    std::vector<State> next;
    // Each branch is entered at its own connection's point, not at the start of its track. When
    // both name the same track and point, InsertNew drops the second.
    for (size_t c = 1; c <= 2; ++c) {
      next.push_back({*FindTrack(_level, j.Connections[c].Track), j.Connections[c].Point});
    }
    if (report) CheckSides(j, path);
    return next;
  }

  // Steering left takes connection 1, right connection 2: connection 1 must be the left branch.
  void CheckSides(const LevelJunction& j, const FieldPath& path) {
    const LevelJunctionConnection& arriving = j.Connections[0];
    const LevelJunctionConnection& left = j.Connections[1];
    const LevelJunctionConnection& right = j.Connections[2];
    if (left.Track == right.Track) return;  // a merge: both paths ride on
    const LevelTrack& arrivingTrack = _level.Tracks[*FindTrack(_level, arriving.Track)];
    const LevelTrack& leftTrack = _level.Tracks[*FindTrack(_level, left.Track)];
    const LevelTrack& rightTrack = _level.Tracks[*FindTrack(_level, right.Track)];
    // The sides are judged by the point after the junction on each branch and the point before it
    // on the arriving track. Where one of them does not exist there is no direction to compare,
    // and nothing is reported.
    if (left.Point + 1 >= static_cast<int32_t>(leftTrack.Points.size()) ||
        right.Point + 1 >= static_cast<int32_t>(rightTrack.Points.size()) || arriving.Point < 1) {
      return;
    }
    const Vec3 at = LevelLayout::ToVec3(arrivingTrack.Points[static_cast<size_t>(arriving.Point)]);
    const Vec3 before = LevelLayout::ToVec3(arrivingTrack.Points[static_cast<size_t>(arriving.Point - 1)]);
    Vec3 forward = at - before;
    forward.y = 0.0f;
    // For a forward of (0, 0, 10) this gives (10, 0, 0), so positive x is right when riding
    // towards positive z. It has no height, so slopes do not affect the sides. It is left unscaled
    // because both dot products below carry the same factor.
    const Vec3 rightward = glm::cross(Vec3(0, 1, 0), forward);
    const float leftSide =
        glm::dot(LevelLayout::ToVec3(leftTrack.Points[static_cast<size_t>(left.Point + 1)]) - at, rightward);
    const float rightSide =
        glm::dot(LevelLayout::ToVec3(rightTrack.Points[static_cast<size_t>(right.Point + 1)]) - at, rightward);
    // With that forward, a left branch going to x = -5 and a right one to x = 5 score -50 and 50,
    // which is correct. Equal scores are reported too, as neither branch is then the left one.
    if (leftSide >= rightSide) {
      Problem(path.Member("connections"), "connection 1 must lead to the left branch and 2 to the right one, but ",
              Quoted(left.Track), " runs right of ", Quoted(right.Track), "; swap them");
    }
  }

  // Walks every ride from the start track and fills _ridden and _reach. Needs usable tracks and
  // junctions, which Run makes sure of; without a start track it leaves the rides unknown.
  void ComputeRides() {
    const std::optional<size_t> start = LevelLayout::StartTrack(_level);
    if (!start) return;
    const size_t tracks = _level.Tracks.size();
    _ridden.assign(tracks, 0);
    _reach.assign(tracks * tracks, 0);
    // From the start, reporting problems once per state.
    std::vector<State> seen;
    // The swarm starts at control point 0 of the start track. The list works as a stack, and the
    // order of visits does not change which states are found.
    std::vector<State> todo{{*start, 0}};
    while (!todo.empty()) {
      const State state = todo.back();
      todo.pop_back();
      if (!InsertNew(seen, state)) continue;
      _ridden[state.Track] = 1;
      for (const State& next : Step(state, true)) todo.push_back(next);
    }
    // Which tracks can follow which, for the spacing of gate rows.
    for (const State& from : seen) {
      std::vector<State> walked;
      std::vector<State> queue = Step(from, false);
      while (!queue.empty()) {
        const State state = queue.back();
        queue.pop_back();
        if (!InsertNew(walked, state)) continue;
        // If track 0 of three forks into 1 and 2, entries 0 * 3 + 1 and 0 * 3 + 2 are set, while 1
        // * 3 + 2 stays 0 because no ride takes both branches. Rows on the two branches may then
        // stand at the same position.
        _reach[from.Track * tracks + state.Track] = 1;
        for (const State& next : Step(state, false)) queue.push_back(next);
      }
    }
    // Set last: Ridden and OneRide read the tables only once this is true, and the tables have no
    // size before.
    _ridesKnown = true;
  }

  // -- things on the track --
  void CheckFinishLine() {
    if (!_level.HasFinishLine) {
      Problem("finishLine", "missing: give the finish line's track and position (\"at\")");
      return;
    }
    const std::optional<size_t> track = TrackOf(_level.FinishLine.Track, "finishLine.track");
    CheckFraction(_level.FinishLine.At, _level.FinishLine.HasAt, "finishLine.at", 0.02, 0.99, "the finish line");
    CheckRidden(track, "finishLine.track", "the finish line");
  }

  void CheckZones() {
    for (size_t z = 0; z < _level.AnalyzerZones.size(); ++z) {
      const LevelAnalyzerZone& zone = _level.AnalyzerZones[z];
      const FieldPath path("analyzerZones", z);
      const std::optional<size_t> track = TrackOf(zone.Track, path.Member("track"));
      CheckFraction(zone.From, zone.HasFrom, path.Member("from"), 0.0, 1.0, "the zone's start");
      CheckFraction(zone.To, zone.HasTo, path.Member("to"), 0.0, 1.0, "the zone's end");
      // The order is judged only when both ends are given, so a missing one is not reported a
      // second time through its default. A zone of zero length is refused.
      if (zone.HasFrom && zone.HasTo && zone.To <= zone.From) {
        Problem(path.Member("to"), "the zone must end after it starts (from ", zone.From, "), got ", zone.To);
      }
      CheckRidden(track, path.Member("track"), "the zone");
    }
  }

  // Checks one gate by itself; overlaps within the row and spacing between rows are left to
  // CheckGates.
  void CheckGate(const LevelGateRow& row, const LevelLayout::GateSlot& slot, const FieldPath& path, float width) {
    const LevelGate& gate = *slot.Gate;
    const std::optional<PassThroughBonus> op = LevelLayout::ParseOperation(gate.Op);
    if (gate.Op.empty()) {
      Problem(path.Member("op"), "missing: give the operation, one of ", GateOperationNames());
    } else if (!op) {
      Problem(path.Member("op"), "the operation is one of ", GateOperationNames(), ", got ", Quoted(gate.Op));
    }
    if (!gate.HasAmount) {
      Problem(path.Member("amount"), "missing: give the operand, a whole number of at least 1");
    } else if (gate.Amount < 1) {
      // The words are chosen so the message reads well either way: a known operation gives an
      // article and its name, an unknown one an empty article and "a", as in "a gate needs an
      // operand of at least 1".
      const char* name = op ? LevelLayout::OperationName(*op) : "a";
      const char* article = (op && *op == PassThroughBonus::add) ? "an " : "a ";
      Problem(path.Member("amount"), op ? article : "", name, " gate needs an operand of at least 1, got ",
              gate.Amount);
    }
    // Tested only when the gate gives a width of its own.
    if (gate.HasWidth && !(gate.Width > 0.1f)) {
      Problem(path.Member("width"), "a gate is more than 0.1 units wide, got ", gate.Width);
    }
    CheckOnRoad(LevelLayout::GateX(row, slot, width), width, path.Member("x"), "the gate");
    if (gate.Moving) {
      if (!gate.Move.HasDuration) {
        Problem(path.Member("moving.duration"), "missing: give the seconds one sweep takes");
      } else if (!(gate.Move.Duration > 0.0f)) {
        Problem(path.Member("moving.duration"), "a sweep takes more than 0 seconds, got ", gate.Move.Duration);
      }
      // Compares the end of the sweep, measured from the centre line, with the road's half width:
      // a track 6 wide reaches 3 to either side.
      if (LevelLayout::MOVING_GATE_SWEEP_END > width * 0.5f) {
        Problem(path.Member("moving"), "a moving gate sweeps out to ", LevelLayout::MOVING_GATE_SWEEP_END,
                " right of the centre line, off a track ", width, " wide");
      }
    }
  }

  // The stretch across the track a gate covers (its whole sweep for a moving gate).
  static std::pair<float, float> Covers(const LevelGateRow& row, const LevelLayout::GateSlot& slot, float width) {
    const float x = LevelLayout::GateX(row, slot, width);
    const float half = LevelLayout::GateWidth(row, slot, width) * 0.5f;
    float from = x;
    float to = x;
    if (slot.Gate->Moving) {
      // The start may lie on either side of the sweep's end, so min and max put the two in order.
      // A gate 3 wide at x = -1.5 covers -3 to 0 when it stands still; if it moves, its right edge
      // becomes the sweep's end plus 1.5.
      from = std::min(x, LevelLayout::MOVING_GATE_SWEEP_END);
      to = std::max(x, LevelLayout::MOVING_GATE_SWEEP_END);
    }
    return {from - half, to + half};
  }

  void CheckGates() {
    // Runs parallel to the level's rows, with an empty entry where a name did not resolve, so the
    // spacing loop below can use the same index for both.
    std::vector<std::optional<size_t>> tracks;
    for (size_t r = 0; r < _level.Gates.size(); ++r) {
      const LevelGateRow& row = _level.Gates[r];
      const FieldPath path("gates", r);
      const std::optional<size_t> track = TrackOf(row.Track, path.Member("track"));
      tracks.push_back(track);
      const float width = WidthOf(track);
      CheckFraction(row.At, row.HasAt, path.Member("at"), LevelLayout::MIN_ROW_SEPARATION, 1.0, "a row of gates");
      CheckRidden(track, path.Member("track"), "the row");
      CheckPastFinish(track, row.At, row.HasAt, path.Member("at"), "the row");
      const std::vector<LevelLayout::GateSlot> slots = LevelLayout::Slots(row);
      if (slots.empty()) Problem(path, "a row needs a left, middle or right gate, got none");
      for (const LevelLayout::GateSlot& slot : slots) CheckGate(row, slot, path.Member(slot.Name), width);
      for (size_t a = 0; a + 1 < slots.size(); ++a) {
        for (size_t b = a + 1; b < slots.size(); ++b) {
          const auto [aFrom, aTo] = Covers(row, slots[a], width);
          const auto [bFrom, bTo] = Covers(row, slots[b], width);
          // Strict on both sides, so gates that merely touch are fine: for -3 to 0 and 0 to 3 the
          // second test, 0 < 0, fails. A moving gate is judged by its whole sweep, even where the
          // two would meet for just a moment.
          if (aFrom < bTo && bFrom < aTo) {
            Problem(path.Member(slots[b].Name), "overlaps the ", slots[a].Name, " gate (", aFrom, " to ", aTo,
                    " across the track), got ", bFrom, " to ", bTo);
          }
        }
      }
    }
    // Rows the swarm can ride through in turn must stand apart, or the later one is not counted.
    for (size_t a = 0; a < _level.Gates.size(); ++a) {
      for (size_t b = a + 1; b < _level.Gates.size(); ++b) {
        const LevelGateRow& ra = _level.Gates[a];
        const LevelGateRow& rb = _level.Gates[b];
        // Rows with no known track or no position have been reported above and cannot be compared.
        // Branches that never share a ride are skipped.
        if (!tracks[a] || !tracks[b] || !ra.HasAt || !rb.HasAt || !OneRide(*tracks[a], *tracks[b])) continue;
        // The positions are compared as plain fractions even when the rows stand on different
        // tracks of one ride. Two rows at 0.5, one on a track and one on the track that follows
        // it, are therefore reported.
        if (std::fabs(ra.At - rb.At) < LevelLayout::MIN_ROW_SEPARATION) {
          Problem(FieldPath("gates", b).Member("at"), "stands within ", LevelLayout::MIN_ROW_SEPARATION, " of gates[",
                  a, "] (at ", ra.At,
                  ") on the same ride, so it would not be counted; put one row in both slots or move it, got ", rb.At);
        }
      }
    }
  }

  // Compares positions on the finish line's own track and says nothing about other tracks.
  // Standing exactly on the line counts as past it. Missing values are passed over here because
  // their own checks report them.
  void CheckPastFinish(std::optional<size_t> track, double at, bool hasAt, const FieldPath& path, const char* what) {
    if (!track || !hasAt || !_level.HasFinishLine || !_level.FinishLine.HasAt) return;
    const std::optional<size_t> finish = FindTrack(_level, _level.FinishLine.Track);
    if (finish && *finish == *track && at >= _level.FinishLine.At) {
      Problem(path, what, " stands at or past the finish line (", _level.FinishLine.At, "), got ", at);
    }
  }

  // Kind, track and place of a mid-track enemy, standing or moving; returns its track.
  std::optional<size_t> CheckMidTrackPlace(const std::string& kind, const std::string& trackName, double at, bool hasAt,
                                           const FieldPath& path, const MoverWords& words) {
    CheckKind(kind, path.Member("kind"));
    const std::optional<size_t> track = TrackOf(trackName, path.Member("track"));
    CheckFraction(at, hasAt, path.Member("at"), 0.01, 1.0, words.A);
    CheckRidden(track, path.Member("track"), words.The);
    CheckPastFinish(track, at, hasAt, path.Member("at"), words.The);
    return track;
  }

  using LevelChecks::CheckOnRoad;
  void CheckOnRoad(float x, std::optional<size_t> track, const FieldPath& path, const char* what) {
    CheckOnRoad(x, WidthOf(track), path, what);
  }

  void CheckEnemies() {
    for (size_t e = 0; e < _level.Enemies.size(); ++e) {
      const LevelEnemy& enemy = _level.Enemies[e];
      const FieldPath path("enemies", e);
      const std::optional<size_t> track =
          CheckMidTrackPlace(enemy.Kind, enemy.Track, enemy.At, enemy.HasAt, path, ENEMY);
      CheckOnRoad(enemy.X, track, path.Member("x"), ENEMY.The);
    }
    for (size_t r = 0; r < _level.Riders.size(); ++r) {
      const LevelRider& rider = _level.Riders[r];
      const FieldPath path("riders", r);
      const std::optional<size_t> track =
          CheckMidTrackPlace(rider.Kind, rider.Track, rider.At, rider.HasAt, path, RIDER);
      CheckOnRoad(rider.X, track, path.Member("x"), RIDER.The);
      if (!(rider.Speed > 0.0f && rider.Speed <= MAX_MOVER_SPEED)) {
        Problem(path.Member("speed"), "a rider rides above 0 and up to ", MAX_MOVER_SPEED, " units a second, got ",
                rider.Speed);
      }
      if (!LevelLayout::ParseRideDirection(rider.Direction)) {
        Problem(path.Member("direction"), "the direction is forward or backward, got ", Quoted(rider.Direction));
      }
    }
    for (size_t w = 0; w < _level.Walkers.size(); ++w) {
      const LevelWalker& walker = _level.Walkers[w];
      const FieldPath path("walkers", w);
      const std::optional<size_t> track =
          CheckMidTrackPlace(walker.Kind, walker.Track, walker.At, walker.HasAt, path, WALKER);
      // A walker may start off the road, so it has a fixed limit on either side; its target is
      // held to the road's width below.
      if (!(std::fabs(walker.X) <= MAX_WALKER_OFFSET)) {
        Problem(path.Member("x"), "a walker starts within ", MAX_WALKER_OFFSET, " of the centre line, got ", walker.X);
      }
      if (!walker.HasTarget) {
        Problem(path.Member("target"), "missing: give the point it walks to, {\"at\", \"x\"} on its track");
      } else {
        const FieldPath target = path.Member("target");
        // The target has no track of its own: its position and offset are judged on the walker's
        // track.
        CheckFraction(walker.Target.At, walker.Target.HasAt, target.Member("at"), 0.01, 1.0, "the walker's target");
        CheckPastFinish(track, walker.Target.At, walker.Target.HasAt, target.Member("at"), "the walker's target");
        CheckOnRoad(walker.Target.X, track, target.Member("x"), "the walker's target");
      }
      if (!(walker.Speed > 0.0f && walker.Speed <= MAX_MOVER_SPEED)) {
        Problem(path.Member("speed"), "a walker walks above 0 and up to ", MAX_MOVER_SPEED, " units a second, got ",
                walker.Speed);
      }
    }
  }

  // -- the swarm, steering and camera --
  void CheckArrows() {
    const LevelArrowPool& arrows = _level.Arrows;
    if (arrows.Pool < 1 || arrows.Pool > GameplayConsts::MAX_ARROWS) {
      Problem("arrows.pool", "the pool holds 1 to ", GameplayConsts::MAX_ARROWS, " arrows, got ", arrows.Pool);
    }
    // The upper bound never drops below 1, so a pool of 0 with 1 active arrow is reported once, at
    // the pool, and not again here.
    if (arrows.Active < 1 || arrows.Active > std::max(arrows.Pool, 1)) {
      Problem("arrows.active", "1 to ", arrows.Pool, " arrows (the pool) start active, got ", arrows.Active);
    }
    if (arrows.Spacing.size() != 2) {
      Problem("arrows.spacing", "expected two numbers [across, up], got ", arrows.Spacing.size());
    } else {
      for (size_t i = 0; i < 2; ++i) {
        if (!(arrows.Spacing[i] > 0.0f && arrows.Spacing[i] <= 1.0f)) {
          Problem(FieldPath("arrows.spacing", i), "the spacing is more than 0 and at most 1, got ", arrows.Spacing[i]);
        }
      }
    }
    // Zero is allowed here, unlike for the spacing, which must be above 0.
    if (!(arrows.Height >= 0.0f && arrows.Height <= 10.0f)) {
      Problem("arrows.height", "the formation's centre stands 0 to 10 above the track, got ", arrows.Height);
    }
  }

  void CheckSteering() {
    const std::vector<std::vector<float>>& curve = _level.Steering.Curve;
    if (curve.empty()) Problem("steering.curve", "the steering curve needs at least one key [t, spread], got none");
    for (size_t k = 0; k < curve.size(); ++k) {
      const FieldPath path("steering.curve", k);
      if (curve[k].size() != 2) {
        Problem(path, "a key is two numbers [t, spread], got ", curve[k].size());
        continue;
      }
      // Each key is compared with the one listed just before it, if that one is well formed. Equal
      // t values are refused as well: after t = 0.5 the next key must be above 0.5.
      if (k > 0 && curve[k - 1].size() == 2 && !(curve[k][0] > curve[k - 1][0])) {
        Problem(path.Index(0), "keys go in rising t, after ", curve[k - 1][0], ", got ", curve[k][0]);
      }
      // The arrows' spread is divided by the curve, which must therefore stay away from 0.
      if (!(curve[k][1] > 0.0f)) {
        Problem(path.Index(1), "the spread divisor must be above 0, got ", curve[k][1]);
      } else if (curve[k][1] < MIN_SPREAD_DIVISOR) {
        Problem(path.Index(1), "the spread divisor is at least ", MIN_SPREAD_DIVISOR,
                " (a smaller one throws the fan out of the world), got ", curve[k][1]);
      }
    }
  }

  void CheckCamera() {
    const LevelCamera& camera = _level.Camera;
    // The level ends show their own cameras at priorities 20 and up.
    if (camera.Priority < 0 || camera.Priority >= 20) {
      Problem("camera.priority", "the follow camera's priority is 0 to 19, got ", camera.Priority);
    }
    CheckVec3(camera.ShoulderOffset, "camera.shoulderOffset");
    CheckVec3(camera.TrackedOffset, "camera.trackedOffset");
    CheckVec3(camera.Damping, "camera.damping");
    // Goes by the list's real size and not by three, so a damping list of the wrong length is
    // still read within its bounds.
    for (size_t i = 0; i < camera.Damping.size(); ++i) {
      if (!(camera.Damping[i] >= 0.0f))
        Problem(FieldPath("camera.damping", i), "damping is 0 or more seconds, got ", camera.Damping[i]);
    }
    // Covers the lower side; the upper limit was settled in CheckLimits.
    if (!(camera.Distance >= 0.0f)) Problem("camera.distance", "the distance is 0 or more, got ", camera.Distance);
    CheckFieldOfView(camera.FieldOfView, "camera.fieldOfView");
  }

  const LevelFile& _level;
  // Starts true and is only ever cleared, so a level without junctions can still have its rides
  // computed.
  bool _junctionsUsable = true;
  // Guards the two tables below, which stay empty until ComputeRides has finished.
  bool _ridesKnown = false;
  std::vector<uint8_t> _ridden;  // by track: 1 when the swarm rides it from the start track
  std::vector<uint8_t> _reach;   // [a * tracks + b]: 1 when the swarm can ride track b after track a
};

}  // namespace

// A fresh Validator for each call, so nothing is carried over from one level to the next.
std::vector<LevelProblem> ValidateLevel(const LevelFile& level) { return Validator(level).Run(); }

// Needs just the byte count, so it can be asked before the text is parsed. A file of exactly
// MAX_FILE_BYTES passes, and nullopt means there is no problem.
std::optional<LevelProblem> ValidateLevelTextSize(size_t bytes) {
  if (bytes <= LevelLayout::MAX_FILE_BYTES) return std::nullopt;
  return LevelProblem{"", LevelChecks::Text("the file holds ", bytes, " bytes; a level file holds at most ",
                                            LevelLayout::MAX_FILE_BYTES)};
}

std::string FormatProblem(const std::string& fileName, const LevelProblem& problem) {
  // A problem of the file as a whole has no path, and its colon is left out too: "level.json:
  // message" as against "level.json: startTrack: message".
  if (problem.Path.empty()) return fileName + ": " + problem.Message;
  return fileName + ": " + problem.Path + ": " + problem.Message;
}

}  // namespace quiver
