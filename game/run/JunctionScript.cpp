/*
 * Moves a follower onto a randomly drawn connection when it reports a junction, turning the
 * distance ridden past that junction into a position on the new track. The handler uses the
 * follower unchecked, which holds because Start subscribes it only after finding one.
 */
#include "game/run/JunctionScript.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineJunction.h"

namespace quiver {

void JunctionScript::Start() {
  _splineFollower = GetNode().GetComponent<SplineFollower>();
  if (!_splineFollower) {
    Log::Warning("JunctionScript \"", GetNode().Name(), "\": no SplineFollower on its object; nothing to switch");
    return;
  }
  _splineFollower->OnJunctionPassed.Subscribe(this, &JunctionScript::HandleJunctionPassed);
}

void JunctionScript::HandleJunctionPassed(const std::vector<JunctionPass>& passed) {
  // Only the first entry of a notice is acted on; the others are ignored.
  if (passed.empty() || !passed.front().Junction) return;
  const JunctionPass& pass = passed.front();
  SplineJunction& junction = *pass.Junction;
  Spline* current = _splineFollower->GetSpline();
  if (!current || current->PointCount() < 2 || junction.ConnectionCount() == 0) return;

  // Point i of n sits at i / (n - 1), so point 2 of 5 is 0.5; the two-point minimum above keeps
  // the divisor from being zero.
  const double nodePercent = static_cast<double>(pass.PointIndex) / static_cast<double>(current->PointCount() - 1);
  // Measured on the old track, so it has to come before SetSpline.
  const double pastNode = current->CalculateLength(nodePercent, _splineFollower->Percent());
  const int32_t choice = Random::Shared().Range(0, static_cast<int32_t>(junction.ConnectionCount()));
  const JunctionConnection next = junction.Connection(choice);
  if (!next.Track || next.Track->PointCount() < 2) return;
  const double entryPercent = static_cast<double>(next.PointIndex) / static_cast<double>(next.Track->PointCount() - 1);
  _splineFollower->SetSpline(next.Track, next.Track->Travel(entryPercent, pastNode, _splineFollower->Direction));
}

}  // namespace quiver
