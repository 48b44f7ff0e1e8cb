/*
 * Turns control points into a world-space curve and answers position, distance and junction
 * queries on it. Edits only mark the curve dirty; Path() rebuilds it at the next query and raises
 * the version that followers compare to notice a changed track. Junction links sit apart from the
 * curve, so linking never causes a rebuild. Their points become percents only when a ride is
 * checked.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StableOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineJunction.h"

namespace quiver {

// [SECTION] shape

void Spline::SetPoints(std::vector<Vec3> points, SplineSpace space) {
  _points = std::move(points);
  _space = space;
  MarkDirty();
}

void Spline::SetPoint(int index, Vec3 point) {
  if (index < 0 || index >= PointCount()) {
    Log::Warning("Spline '", GetNode().Name(), "': SetPoint(", index, ") is outside its ", PointCount(),
                 " control points; set all points with SetPoints first. Ignored.");
    return;
  }
  _points[static_cast<size_t>(index)] = point;
  MarkDirty();
}

void Spline::SetPercentMode(SplinePercentMode mode) {
  // Setting the same mode again must not mark the curve dirty, or the version would grow and
  // followers would be placed again for nothing.
  if (_mode == mode) return;
  _mode = mode;
  MarkDirty();
}

// Path() runs first because a pending edit or a moved node is counted only when the curve is
// rebuilt. Several edits between two queries therefore raise the version by one.
uint64_t Spline::Version() const {
  (void)Path();
  return _version;
}

const SplinePath& Spline::Path() const {
  // Nothing tells the spline that its node moved, so a Local spline compares the node's matrix
  // with the one it was built from at each query.
  if (_space == SplineSpace::Local && !_dirty && GetNode().LocalToWorld() != _builtFrom) _dirty = true;
  if (!_dirty) return _path;
  // Work on a copy: _points stays in the node's frame, otherwise each rebuild would apply the
  // node's transform once more.
  std::vector<Vec3> world = _points;
  if (_space == SplineSpace::Local) {
    _builtFrom = GetNode().LocalToWorld();
    for (Vec3& p : world) p = Vec3(_builtFrom * Vec4(p, 1.0f));
  }
  _path.SetPercentMode(_mode);
  _path.SetPoints(std::move(world));
  _dirty = false;
  ++_version;
  return _path;
}

Vec3 Spline::PointPosition(int index) const {
  const SplinePath& path = Path();
  // Without this return, an empty path would give std::clamp an upper bound of -1, below its lower
  // bound. Otherwise an index outside the range gives the nearest end point.
  if (path.PointCount() == 0) return Vec3(0.0f);
  return path.Points()[static_cast<size_t>(std::clamp(index, 0, path.PointCount() - 1))];
}

// [SECTION] length and travel

double Spline::CalculateLength(double from, double to) const {
  const SplinePath& path = Path();
  return std::abs(path.PercentToDistance(to) - path.PercentToDistance(from));
}

double Spline::Travel(double from, double distance, SplineDirection direction) const {
  const SplinePath& path = Path();
  // Steps in distance, not percent, since in ByPoint mode equal percents may cover unequal
  // lengths. From 30 units along, 10 units backward looks up the percent at 20.
  return path.DistanceToPercent(path.PercentToDistance(from) + DirectionSign(direction) * distance);
}

SplineSample Spline::Evaluate(double percent) const {
  const SplinePath& path = Path();
  SplineSample sample;
  sample.Percent = std::clamp(percent, 0.0, 1.0);
  sample.Position = path.Position(sample.Percent);
  sample.Direction = path.Direction(sample.Percent);
  sample.Rotation = LookRotation(sample.Direction);
  return sample;
}

std::vector<Vec3> Spline::SamplePoints(float spacing) const {
  const SplinePath& path = Path();
  std::vector<Vec3> out;
  if (path.PointCount() == 0) return out;
  double step = spacing;
  // Written as a negated test so that NaN is caught too; a step of zero would never end the loop
  // below.
  if (!(step > 0.0)) {
    Log::Warning("Spline '", GetNode().Name(), "': SamplePoints needs a spacing above 0 (got ", spacing,
                 "); sampling every 1 unit instead.");
    step = 1.0;
  }
  const double length = path.Length();
  // The end is left out here and added once below. A length of 10 with spacing 4 gives 0, 4, 8 and
  // 10, so the last gap may be shorter.
  for (double d = 0.0; d < length; d += step) out.push_back(path.Position(path.DistanceToPercent(d)));
  out.push_back(path.Position(1.0));
  return out;
}

// [SECTION] junctions

void Spline::LinkJunction(SplineJunction& junction, int pointIndex) {
  // The pair is not checked for duplicates: linking it twice reports it twice, and each link needs
  // its own UnlinkJunction.
  _links.push_back({&junction, junction.GetNode().Ref(), pointIndex});
}

void Spline::UnlinkJunction(const SplineJunction& junction, int pointIndex) {
  auto it = std::find_if(_links.begin(), _links.end(),
                         [&](const Link& link) { return link.Junction == &junction && link.PointIndex == pointIndex; });
  if (it != _links.end()) _links.erase(it);
}

bool Spline::IsLive(const Link& link) const {
  // The node is resolved first; the junction pointer may only be followed once its node is known
  // to exist.
  return GetWorld().Resolve(link.JunctionNode) != nullptr && link.Junction->IsActiveAndEnabled();
}

void Spline::CollectJunctionsPassed(double from, double to, std::vector<JunctionPass>& passed) const {
  if (from == to || _links.empty()) return;
  const bool forward = to > from;
  const size_t first = passed.size();
  std::vector<double> at;  // percent of each collected pass, for ordering
  for (const Link& link : _links) {
    if (!IsLive(link)) continue;
    const double q = PointPercent(link.PointIndex);
    // The start is excluded and the end included, so consecutive moves report a junction once.
    // With one at 0.5, the move 0.4 to 0.5 reports it and 0.5 to 0.6 does not.
    const bool inside = forward ? (from < q && q <= to) : (to <= q && q < from);
    if (!inside) continue;
    passed.push_back({link.Junction, link.PointIndex});
    at.push_back(q);
  }
  if (at.size() < 2) return;
  std::vector<size_t> order;
  StableOrder(at, !forward, order);
  std::vector<JunctionPass> sorted;
  sorted.reserve(order.size());
  // The order counts from the first pass added by this call, so entries the caller already had
  // keep their places.
  for (size_t i : order) sorted.push_back(passed[first + i]);
  std::copy(sorted.begin(), sorted.end(), passed.begin() + static_cast<std::ptrdiff_t>(first));
}

std::vector<JunctionPass> Spline::Junctions() const {
  std::vector<JunctionPass> all;
  for (const Link& link : _links) {
    // Unlike CollectJunctionsPassed, this also lists junctions that are disabled or inactive.
    if (GetWorld().Resolve(link.JunctionNode) != nullptr) all.push_back({link.Junction, link.PointIndex});
  }
  return all;
}

}  // namespace quiver
