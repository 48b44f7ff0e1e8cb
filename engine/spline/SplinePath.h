#pragma once
// SplinePath: the plain curve behind a track, with no node attached. A smooth curve through every
// control point (centripetal Catmull-Rom, so tight bends neither loop nor overshoot) and a table of
// distances along it, so that a percent and a distance along the track convert into each other.
//
//   SplinePath path;
//   path.SetPoints({{0, 0, 0}, {2, 0, 10}, {-2, 0, 20}});
//   Vec3 p = path.Position(0.5);                  // halfway along the curve's length
//   double at = path.DistanceToPercent(12.0);     // the percent 12 units from the start
//
// What it does not do: closed loops, per-point rotations or sizes, and anything about nodes (the
// Spline component owns one of these in world space).
//
// Accuracy: each stretch between control points is measured at SAMPLES_PER_SEGMENT points; the
// distance a percent stands for matches the true length along the curve to well within 0.1 %.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/SplinePercentMode.h"

namespace quiver {

class SplinePath {
 public:
  static constexpr int SAMPLES_PER_SEGMENT = 64;

  SplinePath() = default;
  explicit SplinePath(std::vector<Vec3> points, SplinePercentMode mode = SplinePercentMode::ByLength);

  // -- shape --
  void SetPoints(std::vector<Vec3> points);
  [[nodiscard]] const std::vector<Vec3>& Points() const { return _points; }
  [[nodiscard]] int PointCount() const { return static_cast<int>(_points.size()); }
  void SetPercentMode(SplinePercentMode mode) { _mode = mode; }
  [[nodiscard]] SplinePercentMode PercentMode() const { return _mode; }

  // -- length and percent --
  [[nodiscard]] double Length() const { return _distances.empty() ? 0.0 : _distances.back(); }
  // Percents outside 0..1 and distances outside 0..Length() are clamped.
  [[nodiscard]] double PercentToDistance(double percent) const;
  [[nodiscard]] double DistanceToPercent(double distance) const;
  // The percent at which control point index lies (exactly index / (count - 1) in ByPoint mode).
  [[nodiscard]] double PointPercent(int index) const;
  // Distance along the track from the start to control point index.
  [[nodiscard]] double PointDistance(int index) const;

  // -- evaluation at a percent --
  [[nodiscard]] Vec3 Position(double percent) const;
  // Unit tangent toward percent 1; +z for a track without length.
  [[nodiscard]] Vec3 Direction(double percent) const;

  // The percent of the point on the track nearest to point.
  [[nodiscard]] double Project(Vec3 point) const;

 private:
  // The curve by its raw parameter u: control point i at u = i.
  [[nodiscard]] glm::dvec3 CurveAt(double u) const;
  [[nodiscard]] double DistanceAtParameter(double u) const;
  [[nodiscard]] double ParameterAtDistance(double distance) const;
  [[nodiscard]] int SegmentCount() const { return _points.size() < 2 ? 0 : static_cast<int>(_points.size()) - 1; }
  void Rebuild();

  std::vector<Vec3> _points;
  SplinePercentMode _mode = SplinePercentMode::ByLength;
  // Sample k sits at parameter k / SAMPLES_PER_SEGMENT; _distances[k] is the length up to it.
  std::vector<double> _distances;
  std::vector<glm::dvec3> _samples;  // the curve at each sample, for projection
};

}  // namespace quiver
