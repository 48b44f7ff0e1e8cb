/*
 * Keeps a node standing on a spline. Setters store what was asked for and call Rebuild, which
 * evaluates the spline at Percent() and moves the node; Update repeats that only when the spline's
 * version differs from the one last placed against.
 */
#include "engine/spline/SplinePositioner.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"

namespace quiver {

void SplinePositioner::OnEnable() { Rebuild(); }

void SplinePositioner::Update() {
  const Spline* spline = GetSpline();
  if (spline && spline->Version() != _placedVersion) Rebuild();
}

void SplinePositioner::SetSpline(Spline* spline) {
  _spline = spline;
  _splineNode = spline ? spline->GetNode().Ref() : NodeRef{};
  // Places directly instead of waiting for Update, because another spline may carry the same
  // version number.
  Rebuild();
}

Spline* SplinePositioner::GetSpline() const {
  if (!_spline) return nullptr;
  // The node reference is resolved first, so _spline is not handed out once its node is gone.
  return GetWorld().Resolve(_splineNode) != nullptr ? _spline : nullptr;
}

void SplinePositioner::SetPercent(double percent) {
  _mode = SplinePositionMode::Percent;
  _percent = std::clamp(percent, 0.0, 1.0);
  Rebuild();
}

void SplinePositioner::SetDistance(double distance) {
  _mode = SplinePositionMode::Distance;
  // Has no upper limit here, as the track may grow later; Distance() caps it when read.
  _distance = std::max(distance, 0.0);
  Rebuild();
}

double SplinePositioner::Percent() const {
  if (_mode == SplinePositionMode::Percent) return _percent;
  const Spline* spline = GetSpline();
  return spline ? spline->DistanceToPercent(_distance) : 0.0;
}

double SplinePositioner::Distance() const {
  if (_mode == SplinePositionMode::Distance) {
    const Spline* spline = GetSpline();
    return spline ? std::min(_distance, spline->Length()) : _distance;
  }
  const Spline* spline = GetSpline();
  return spline ? spline->PercentToDistance(_percent) : 0.0;
}

void SplinePositioner::SetOffset(Vec3 offset) {
  _offset = offset;
  Rebuild();
}

void SplinePositioner::Rebuild() {
  const Spline* spline = GetSpline();
  if (!spline || spline->PointCount() == 0) return;
  const SplineSample sample = spline->Evaluate(Percent());
  _placedVersion = spline->Version();
  // The offset follows the track's frame even when ApplyRotation is off.
  const Vec3 position = sample.Position + sample.Rotation * _offset;
  if (ApplyRotation)
    GetNode().SetPositionAndRotation(position, sample.Rotation);
  else
    GetNode().SetPosition(position);
}

}  // namespace quiver
