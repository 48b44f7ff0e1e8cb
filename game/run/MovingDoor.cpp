/*
 * Starts one endless yoyo tween on the gate's local x, its reach set by the object's sideways
 * offset; without a gate nothing starts.
 */
#include "game/run/MovingDoor.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Tween.h"
#include "game/run/Door.h"

namespace quiver {

void MovingDoor::Start() {
  if (!Door) {
    Log::Error("MovingDoor \"", GetNode().Name(), "\": no gate to move; set its Door in the level");
    return;
  }
  const auto* positioner = GetNode().GetComponent<SplinePositioner>();
  if (!positioner) {
    Log::Warning("MovingDoor \"", GetNode().Name(),
                 "\": no SplinePositioner on its object; sweeping as if it stood on the centre line");
  }
  const float offset = positioner ? positioner->Offset().x : 0.0f;
  xMovementValue = SWEEP_EDGE - offset;

  Node& gate = Door->GetNode();
  // The sweep is relative to the gate's starting place: with offset -1 and local x 0, it runs to
  // 2.9 and back.
  const Vec3 from = gate.LocalPosition();
  _sweep = Tween::MoveLocal(gate, Vec3(from.x + xMovementValue, from.y, from.z), Duration)
               .SetLoops(ENDLESS_LOOPS, LoopType::Yoyo)
               .SetEase(Ease::InOutQuad);
}

}  // namespace quiver
