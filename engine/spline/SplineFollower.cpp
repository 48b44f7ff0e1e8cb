/*
 * Holds a percent on a spline and keeps the node standing at that point. Setters and Move() clamp
 * the percent to the clip range, then call Place(), and only afterwards raise events, so handlers
 * find the node already moved. Handlers may call back in and change the spline or percent, which
 * is why Move() reads its state again after reporting junctions. The _atEnd flag carries over
 * between moves, so that an arrival is raised once.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineJunction.h"

namespace quiver {

// [SECTION] steps

void SplineFollower::OnEnable() { Place(); }

void SplineFollower::Update() {
  Spline* spline = GetSpline();
  if (!spline) return;
  const double distance = static_cast<double>(FollowSpeed) * GetTime().DeltaTime;
  // Move() places the node itself. When standing still, a changed version is the only sign that
  // the track has moved beneath the node.
  if (Follow && distance != 0.0) {
    Move(distance);
  } else if (spline->Version() != _placedVersion) {
    Place();  // the track itself moved under us
  }
}

// [SECTION] track

Spline* SplineFollower::GetSpline() const {
  if (!_spline) return nullptr;
  return GetWorld().Resolve(_splineNode) != nullptr ? _spline : nullptr;
}

void SplineFollower::SetSpline(Spline* spline) { SetSpline(spline, _percent); }

void SplineFollower::SetSpline(Spline* spline, double percent) {
  _spline = spline;
  _splineNode = spline ? spline->GetNode().Ref() : NodeRef{};
  _percent = Clamp(percent);
  // Set on a jump too, so a follower put right on its end does not raise OnEndReached at its next
  // move.
  _atEnd = AtEndFor(Direction);
  // Placed at once instead of leaving it to Update(): versions are counted per spline, so the new
  // spline's could happen to equal the old one's.
  Place();
}

// [SECTION] position

void SplineFollower::SetPercent(double percent, bool handleJunctions) {
  const double from = _percent;
  _percent = Clamp(percent);
  _atEnd = AtEndFor(Direction);
  Place();
  if (handleJunctions) {
    // Uses the clamped percent, so junctions beyond the clip range are not reported.
    if (Spline* spline = GetSpline()) ReportJunctions(*spline, from, _percent);
  }
}

double SplineFollower::Distance() const {
  const Spline* spline = GetSpline();
  return spline ? spline->PercentToDistance(_percent) : 0.0;
}

void SplineFollower::SetDistance(double distance, bool handleJunctions) {
  const Spline* spline = GetSpline();
  if (!spline) return;
  SetPercent(spline->DistanceToPercent(distance), handleJunctions);
}

void SplineFollower::Move(double distance) {
  Spline* spline = GetSpline();
  if (!spline || distance == 0.0) return;
  // A negative distance flips the heading and is then travelled as a positive length: -3 while
  // Forward rides 3 units Backward.
  const SplineDirection heading = distance < 0.0 ? Reversed(Direction) : Direction;
  const double from = _percent;
  // Read before junctions are reported, because a handler that calls SetSpline or SetPercent
  // overwrites _atEnd.
  const bool wasAtEnd = _atEnd;
  _percent = Clamp(spline->Travel(from, std::abs(distance), heading));
  Place();
  ReportJunctions(*spline, from, _percent);
  // A junction handler may have moved us onto another spline; judge the end where we now stand.
  const bool atEnd = AtEndFor(heading);
  // Only the change counts: a move from 0.98 to 1.0 arrives, while a further push against the end
  // at 1.0 does not.
  const bool arrived = atEnd && !wasAtEnd;
  // Stored before the event is raised, so that a handler jumping back to the start keeps the value
  // its own jump sets.
  _atEnd = atEnd;
  if (arrived) OnEndReached.Raise();
}

SplineSample SplineFollower::Result() const {
  const Spline* spline = GetSpline();
  if (!spline) {
    SplineSample none;
    none.Percent = _percent;
    return none;
  }
  return spline->Evaluate(_percent);
}

// [SECTION] clip range

void SplineFollower::SetClipRange(double from, double to) {
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  if (from > to) {
    Log::Warning("SplineFollower '", GetNode().Name(), "': clip range from ", from, " to ", to,
                 " runs backward; give the smaller percent first. Using ", to, " to ", from, ".");
    std::swap(from, to);
  }
  _clipFrom = from;
  _clipTo = to;
  // The follower may be pulled to a new clip end: at 0.9, a range of 0.2 to 0.6 puts it at 0.6.
  // This counts as a jump, so no event is raised.
  _percent = Clamp(_percent);
  _atEnd = AtEndFor(Direction);
  Place();
}

double SplineFollower::ClipPercent(double percent) const {
  const double span = _clipTo - _clipFrom;
  // With a clip range of 0.2 to 0.6, percent 0.3 gives 0.25. An empty range gives 0 instead of
  // dividing by zero.
  return span > 0.0 ? std::clamp((percent - _clipFrom) / span, 0.0, 1.0) : 0.0;
}

double SplineFollower::UnclipPercent(double clipped) const {
  return _clipFrom + std::clamp(clipped, 0.0, 1.0) * (_clipTo - _clipFrom);
}

// [SECTION] junctions

bool SplineFollower::SwitchAtJunction(const JunctionPass& pass, int connectionIndex) {
  Spline* spline = GetSpline();
  if (!spline || !pass.Junction) return false;
  const JunctionConnection connection = pass.Junction->Connection(connectionIndex);
  if (!connection.Track) return false;
  // The pass's point index is looked up on the current spline, so call this before leaving the
  // spline that reported it. If the junction lies at 40 units and the rider is at 42, the 2 units
  // are carried over as distance, because percents of two splines do not compare.
  const double pastJunction = spline->CalculateLength(spline->PointPercent(pass.PointIndex), _percent);
  const double entry = connection.Track->PointPercent(connection.PointIndex);
  SetSpline(connection.Track, connection.Track->Travel(entry, pastJunction, Direction));
  return true;
}

void SplineFollower::ReportJunctions(Spline& spline, double from, double to) {
  std::vector<JunctionPass> passed;
  spline.CollectJunctionsPassed(from, to, passed);
  if (!passed.empty()) OnJunctionPassed.Raise(passed);
}

// [SECTION] helpers

double SplineFollower::Clamp(double percent) const {
  // std::clamp would let NaN through, and it would then stick in _percent. Either infinity also
  // goes to the clip start.
  if (!std::isfinite(percent)) return _clipFrom;
  return std::clamp(percent, _clipFrom, _clipTo);
}

bool SplineFollower::AtEndFor(SplineDirection heading) const {
  return heading == SplineDirection::Backward ? _percent <= _clipFrom : _percent >= _clipTo;
}

void SplineFollower::Place() {
  const Spline* spline = GetSpline();
  if (!spline || spline->PointCount() == 0) return;
  const SplineSample sample = spline->Evaluate(_percent);
  // Remembered so that Update() places a standing follower again only after the curve changes.
  _placedVersion = spline->Version();
  Node& node = GetNode();
  if (!ApplyRotation) {
    node.SetPosition(sample.Position);
    return;
  }
  const Vec3 facing = Direction == SplineDirection::Backward ? -sample.Direction : sample.Direction;
  node.SetPositionAndRotation(sample.Position, LookRotation(facing));
}

}  // namespace quiver
