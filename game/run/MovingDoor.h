#pragma once
// MovingDoor: slides its gate sideways across the track and back for the whole level. It sits on
// the object the track positioner places (sideways offset d); the gate is its child at local x 0.
// The sweep runs out to 1.9 units right of the track's centre line and back, so a gate placed at
// d = 1.9 stands still and one at d = 2.5 sweeps 0.6 toward the centre.
//
// Level data: Duration (seconds of one sweep in one direction), Door (the gate it moves).
//
// Steps:
//   Start()   computes xMovementValue = 1.9 - d and starts the endless in-out-quad ping-pong

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace quiver {

class Door;

class MovingDoor : public Component {
 public:
  // The right-hand end of every sweep, in track units from the centre line.
  static constexpr float SWEEP_EDGE = 1.9f;

  // -- level data --
  float Duration = 1.0f;
  quiver::Door* Door = nullptr;

  // -- computed at Start --
  float xMovementValue = 0.0f;

  void Start() override;

 private:
  TweenHandle _sweep;
};

}  // namespace quiver
