#pragma once
// Spline: a track on a node. A smooth curve through its control points (see SplinePath), measured
// so that percent p lies p x Length() along it (or by control point, see SplinePercentMode).
// Followers ride it, positioners stand on it, junctions join it to other splines.
//
//   auto& track = node.AddComponent<Spline>();
//   track.SetPoints({{0, 0, 0}, {0, 0, 40}, {6, 0, 80}});           // world points
//   Vec3 gate = track.EvaluatePosition(0.25);
//   double after = track.Travel(0.25, 10.0, SplineDirection::Forward);
//
// Points are world points, or points in the spline node's own frame (SplineSpace::Local), in which
// case the track moves with its node. Every query answers in world space.
//
// Junctions register themselves here (SplineJunction::AddConnection); a follower asks which ones
// it rode through. Junctions are held weakly: a destroyed junction is skipped.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/spline/JunctionPass.h"
#include "engine/spline/SplineDirection.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplinePercentMode.h"
#include "engine/spline/SplineSample.h"

namespace quiver {

class SplineJunction;

enum class SplineSpace { World, Local };

class Spline : public Component {
 public:
  // -- shape --
  void SetPoints(std::vector<Vec3> points, SplineSpace space = SplineSpace::World);
  void SetPoint(int index, Vec3 point);
  [[nodiscard]] const std::vector<Vec3>& Points() const { return _points; }  // as given, in Space()
  [[nodiscard]] int PointCount() const { return static_cast<int>(_points.size()); }
  [[nodiscard]] SplineSpace Space() const { return _space; }
  void SetPercentMode(SplinePercentMode mode);
  [[nodiscard]] SplinePercentMode PercentMode() const { return _mode; }
  // Grows whenever the world shape changes (new points, a moved node under SplineSpace::Local).
  [[nodiscard]] uint64_t Version() const;

  // -- length, percent and distance --
  [[nodiscard]] double Length() const { return Path().Length(); }
  // The length along the track between two percents, whichever comes first.
  [[nodiscard]] double CalculateLength(double from = 0.0, double to = 1.0) const;
  // The percent reached by going distance along the track from the percent from, in direction;
  // stops at either end.
  [[nodiscard]] double Travel(double from, double distance, SplineDirection direction = SplineDirection::Forward) const;
  [[nodiscard]] double PercentToDistance(double percent) const { return Path().PercentToDistance(percent); }
  [[nodiscard]] double DistanceToPercent(double distance) const { return Path().DistanceToPercent(distance); }
  // Where control point index lies on the track. In ByPoint mode exactly index / (PointCount() - 1);
  // in ByLength mode that too when the control points are evenly spaced along the curve.
  [[nodiscard]] double PointPercent(int index) const { return Path().PointPercent(index); }
  [[nodiscard]] Vec3 PointPosition(int index) const;  // world

  // -- evaluation (world space) --
  [[nodiscard]] Vec3 EvaluatePosition(double percent) const { return Path().Position(percent); }
  [[nodiscard]] Vec3 EvaluateDirection(double percent) const { return Path().Direction(percent); }
  // Looks along the track toward percent 1 with y up.
  [[nodiscard]] Quat EvaluateRotation(double percent) const { return LookRotation(EvaluateDirection(percent)); }
  [[nodiscard]] SplineSample Evaluate(double percent) const;
  // The percent of the track point nearest to a world point (for placing things by hand).
  [[nodiscard]] double Project(Vec3 worldPoint) const { return Path().Project(worldPoint); }
  // World points every spacing units from the start, the end included (for the track's mesh).
  [[nodiscard]] std::vector<Vec3> SamplePoints(float spacing) const;
  // The curve itself, in world space.
  [[nodiscard]] const SplinePath& Path() const;

  // -- junctions --
  // Called by SplineJunction; a junction may join this spline at several of its points.
  void LinkJunction(SplineJunction& junction, int pointIndex);
  void UnlinkJunction(const SplineJunction& junction, int pointIndex);
  // Active, enabled junctions whose point lies in (from, to] going forward, or in [to, from) going
  // backward (to < from), appended to passed in the order a rider meets them.
  void CollectJunctionsPassed(double from, double to, std::vector<JunctionPass>& passed) const;
  // Every live junction on this spline, in the order they were linked.
  [[nodiscard]] std::vector<JunctionPass> Junctions() const;

 private:
  struct Link {
    SplineJunction* Junction;
    NodeRef JunctionNode;
    int PointIndex;
  };
  [[nodiscard]] bool IsLive(const Link& link) const;
  void MarkDirty() { _dirty = true; }

  std::vector<Vec3> _points;
  SplineSpace _space = SplineSpace::World;
  SplinePercentMode _mode = SplinePercentMode::ByLength;
  std::vector<Link> _links;

  // The world-space curve, rebuilt on demand.
  mutable SplinePath _path;
  mutable bool _dirty = true;
  mutable Mat4 _builtFrom{1.0f};  // the node's placement the curve was built with (Local space)
  mutable uint64_t _version = 0;
};

}  // namespace quiver
