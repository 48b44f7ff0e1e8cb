/*
 * Turns control points into a curve that can be walked by percent. SetPoints stores the points and
 * has Rebuild sample the curve into two parallel tables, positions and running distances, which
 * later queries read. A percent becomes a distance, the distance becomes the raw parameter u, and
 * CurveAt turns u into a point; Project runs the chain backwards from a point to a percent. The
 * percent mode matters only where percent and distance convert, so the tables stay valid when it
 * changes.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quiver {

namespace {

// Knot spacing below this is treated as this: two control points in one place must not divide by zero.
constexpr double MIN_KNOT_SPACING = 1e-6;

// A chord of 4 gives a spacing of 2 and a chord of 100 gives 10, so long stretches take
// proportionally less of the knot range than their length would.
double KnotSpacing(const glm::dvec3& a, const glm::dvec3& b) {
  return std::max(std::sqrt(glm::length(b - a)), MIN_KNOT_SPACING);  // centripetal: sqrt of the chord
}

}  // namespace

SplinePath::SplinePath(std::vector<Vec3> points, SplinePercentMode mode) : _mode(mode) { SetPoints(std::move(points)); }

void SplinePath::SetPoints(std::vector<Vec3> points) {
  _points = std::move(points);
  Rebuild();
}

// Must run after every change of _points, since the tables are derived from them alone. Without
// points both tables stay empty, which the queries test for.
void SplinePath::Rebuild() {
  _distances.clear();
  _samples.clear();
  if (_points.empty()) return;
  // The extra sample closes the last segment: 3 points give 2 * 64 + 1 = 129 samples. A single
  // point gives one sample at distance 0.
  const int count = SegmentCount() * SAMPLES_PER_SEGMENT + 1;
  _distances.reserve(static_cast<size_t>(count));
  _samples.reserve(static_cast<size_t>(count));
  double length = 0.0;
  for (int k = 0; k < count; ++k) {
    const glm::dvec3 at = CurveAt(static_cast<double>(k) / SAMPLES_PER_SEGMENT);
    // Sums straight chords between neighbouring samples, so the distances never decrease, though
    // they repeat where the curve stands still.
    if (k > 0) length += glm::length(at - _samples.back());
    _samples.push_back(at);
    _distances.push_back(length);
  }
}

// Picks the segment from the whole part of u and blends its two ends with one neighbour on each
// side, by repeated linear interpolation over the knots t0 to t3.
glm::dvec3 SplinePath::CurveAt(double u) const {
  if (_points.empty()) return glm::dvec3(0.0);
  if (_points.size() == 1) return glm::dvec3(_points[0]);
  const int last = SegmentCount() - 1;
  // The end of the curve belongs to the last segment: with 3 points, u = 2 clamps to i = 1 and f
  // becomes 1, which yields the last point.
  const int i = std::clamp(static_cast<int>(std::floor(u)), 0, last);
  const double f = std::clamp(u - i, 0.0, 1.0);
  const auto point = [&](int k) { return glm::dvec3(_points[static_cast<size_t>(k)]); };
  const glm::dvec3 p1 = point(i);
  const glm::dvec3 p2 = point(i + 1);
  // Past either end the curve continues straight, so the end stretches do not bulge.
  const glm::dvec3 p0 = i > 0 ? point(i - 1) : 2.0 * p1 - p2;
  const glm::dvec3 p3 = i + 2 < PointCount() ? point(i + 2) : 2.0 * p2 - p1;
  // Two control points in one place make the whole segment a single point, which shows up in the
  // table as a run of equal distances.
  if (glm::length(p2 - p1) < 1e-12) return p1;

  const double t0 = 0.0;
  const double t1 = t0 + KnotSpacing(p0, p1);
  const double t2 = t1 + KnotSpacing(p1, p2);
  const double t3 = t2 + KnotSpacing(p2, p3);
  // Only the middle knot interval is walked: f = 0 gives exactly p1 and f = 1 gives p2, which is
  // why the curve passes through the control points.
  const double t = t1 + f * (t2 - t1);
  const glm::dvec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
  const glm::dvec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
  const glm::dvec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
  const glm::dvec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
  const glm::dvec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
  return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

double SplinePath::DistanceAtParameter(double u) const {
  if (_distances.size() < 2) return 0.0;
  // Converts u to a fractional sample index: u = 1.5 gives 96, so the answer is _distances[96].
  // Between samples the distance is interpolated linearly.
  const double x = std::clamp(u * SAMPLES_PER_SEGMENT, 0.0, static_cast<double>(_distances.size() - 1));
  const size_t k = std::min(static_cast<size_t>(x), _distances.size() - 2);
  const double f = x - static_cast<double>(k);
  return _distances[k] + f * (_distances[k + 1] - _distances[k]);
}

// Inverse of DistanceAtParameter: a binary search finds the sample interval holding the distance,
// then linear interpolation finds the place inside it.
double SplinePath::ParameterAtDistance(double distance) const {
  if (_distances.size() < 2) return 0.0;
  const double d = std::clamp(distance, 0.0, Length());
  // The first sample beyond d; the answer lies in the interval that ends there.
  auto above = std::upper_bound(_distances.begin(), _distances.end(), d);
  size_t k = above == _distances.begin() ? 0 : static_cast<size_t>(above - _distances.begin()) - 1;
  // At the full length the search runs off the end and k would be the last sample, which has no
  // interval after it.
  k = std::min(k, _distances.size() - 2);
  const double span = _distances[k + 1] - _distances[k];
  // An interval without length would divide by zero, so its start is taken.
  const double f = span > 0.0 ? std::clamp((d - _distances[k]) / span, 0.0, 1.0) : 0.0;
  return (static_cast<double>(k) + f) / SAMPLES_PER_SEGMENT;
}

double SplinePath::PointDistance(int index) const {
  // Has to come before the clamp, whose upper bound would be -1 without points.
  if (_distances.empty()) return 0.0;
  const int i = std::clamp(index, 0, PointCount() - 1);
  // Control points fall exactly on samples, so no interpolation is needed: point 2 is sample 128.
  return _distances[static_cast<size_t>(i) * SAMPLES_PER_SEGMENT];
}

double SplinePath::PercentToDistance(double percent) const {
  const double p = std::clamp(percent, 0.0, 1.0);
  if (_mode == SplinePercentMode::ByLength || PointCount() < 2) return p * Length();
  const int segments = SegmentCount();
  const double x = p * segments;
  // Percent 1 gives x = segments, one past the last segment; the cap keeps i + 1 a valid point. In
  // ByPoint mode with 4 points, percent 0.5 gives x = 1.5: halfway by distance between points 1
  // and 2.
  const int i = std::min(static_cast<int>(x), segments - 1);
  const double from = PointDistance(i);
  return from + (x - i) * (PointDistance(i + 1) - from);
}

double SplinePath::DistanceToPercent(double distance) const {
  const double length = Length();
  if (length <= 0.0) return 0.0;
  const double d = std::clamp(distance, 0.0, length);
  if (_mode == SplinePercentMode::ByLength) return d / length;
  const int segments = SegmentCount();
  // Finds the last segment starting at or before d, so a distance shared by coincident points
  // resolves to the latest of them that still starts a segment.
  int i = 0;
  while (i + 1 < segments && PointDistance(i + 1) <= d) ++i;
  const double from = PointDistance(i);
  const double span = PointDistance(i + 1) - from;
  const double f = span > 0.0 ? std::clamp((d - from) / span, 0.0, 1.0) : 0.0;
  return (i + f) / segments;
}

double SplinePath::PointPercent(int index) const {
  const int segments = SegmentCount();
  if (segments == 0) return 0.0;
  const int i = std::clamp(index, 0, segments);
  // A track without length cannot be divided by it, so its points are spread evenly in either
  // mode.
  if (_mode == SplinePercentMode::ByPoint || Length() <= 0.0) return static_cast<double>(i) / segments;
  return PointDistance(i) / Length();
}

Vec3 SplinePath::Position(double percent) const {
  return Vec3(CurveAt(ParameterAtDistance(PercentToDistance(percent))));
}

Vec3 SplinePath::Direction(double percent) const {
  const int segments = SegmentCount();
  if (segments == 0 || Length() <= 0.0) return Vec3(0.0f, 0.0f, 1.0f);
  const double u = ParameterAtDistance(PercentToDistance(percent));
  constexpr double H = 1e-4;
  // Central difference over a tiny step of u. Clamping to the curve's range makes it one-sided at
  // the two ends.
  glm::dvec3 delta = CurveAt(std::min(u + H, static_cast<double>(segments))) - CurveAt(std::max(u - H, 0.0));
  if (glm::length(delta) < 1e-12) {
    // A stretch between two control points in one place: take the way the track heads overall.
    const int i = std::clamp(static_cast<int>(u), 0, segments - 1);
    delta = glm::dvec3(_points[static_cast<size_t>(i) + 1]) - glm::dvec3(_points[static_cast<size_t>(i)]);
    // The segment's own chord is tried first, then the line from first to last point; +z remains
    // when that vanishes too.
    if (glm::length(delta) < 1e-12) delta = glm::dvec3(_points.back()) - glm::dvec3(_points.front());
    if (glm::length(delta) < 1e-12) return Vec3(0.0f, 0.0f, 1.0f);
  }
  return Vec3(glm::normalize(delta));
}

// A linear scan finds the nearest sample, then a search on the true curve narrows the place around
// it. The cost grows with the number of control points.
double SplinePath::Project(Vec3 point) const {
  if (_samples.size() < 2) return 0.0;
  const glm::dvec3 target(point);
  size_t best = 0;
  double bestDistance = glm::dot(_samples[0] - target, _samples[0] - target);
  for (size_t k = 1; k < _samples.size(); ++k) {
    const glm::dvec3 d = _samples[k] - target;
    const double squared = glm::dot(d, d);
    // Squared distances order the same as distances and need no root. On a tie the earlier sample
    // wins.
    if (squared < bestDistance) {
      bestDistance = squared;
      best = k;
    }
  }
  // Refine between the neighbouring samples; the curve is smooth there, so the distance has one minimum.
  double lo = static_cast<double>(best == 0 ? 0 : best - 1) / SAMPLES_PER_SEGMENT;
  double hi = static_cast<double>(std::min(best + 1, _samples.size() - 1)) / SAMPLES_PER_SEGMENT;
  const auto squaredTo = [&](double u) {
    const glm::dvec3 d = CurveAt(u) - target;
    return glm::dot(d, d);
  };
  // Ternary search: each pass drops a third of the range, so 48 passes shrink at most 2/64 of a
  // segment to about 1e-10 of one.
  for (int step = 0; step < 48; ++step) {
    const double a = lo + (hi - lo) / 3.0;
    const double b = hi - (hi - lo) / 3.0;
    if (squaredTo(a) < squaredTo(b))
      hi = b;
    else
      lo = a;
  }
  return DistanceToPercent(DistanceAtParameter(0.5 * (lo + hi)));
}

}  // namespace quiver
