#pragma once
// SplinePositioner: stands its node on a track, at a percent or a distance from the track's start,
// shifted by Offset in the track's own frame there (x across the track, y up, z along it), and
// turned to look along the track (y up). Gate rows, enemies and props are placed this way.
//
//   auto& place = gateRow.AddComponent<SplinePositioner>();
//   place.SetSpline(&track);
//   place.SetPercent(0.32);
//   place.SetOffset({-1.2f, 0.0f, 0.0f});   // 1.2 units left of the centre line
//
// The node is placed at once by every setter, when enabled, and again whenever the track's shape
// changes. Percent() always answers the fraction along the track, also when placed by distance.
// The spline is held weakly: once it is destroyed the node stays where it was.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class Spline;

enum class SplinePositionMode { Percent, Distance };

class SplinePositioner : public Component {
 public:
  bool ApplyRotation = true;

  // -- steps --
  void OnEnable() override;  // places the node
  void Update() override;    // places it again if the track changed shape

  // -- where --
  void SetSpline(Spline* spline);
  [[nodiscard]] Spline* GetSpline() const;
  // Percent mode: stays at this fraction of the track if the track changes length.
  void SetPercent(double percent);
  // Distance mode: stays this far from the track's start if the track changes length.
  void SetDistance(double distance);
  [[nodiscard]] SplinePositionMode Mode() const { return _mode; }
  [[nodiscard]] double Percent() const;
  [[nodiscard]] double Distance() const;
  void SetOffset(Vec3 offset);
  [[nodiscard]] Vec3 Offset() const { return _offset; }

  // Places the node now.
  void Rebuild();

 private:
  Spline* _spline = nullptr;
  NodeRef _splineNode;
  SplinePositionMode _mode = SplinePositionMode::Percent;
  double _percent = 0.0;
  double _distance = 0.0;
  Vec3 _offset{0.0f};
  uint64_t _placedVersion = 0;
};

}  // namespace quiver
