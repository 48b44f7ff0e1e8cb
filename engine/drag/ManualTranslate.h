#pragma once
// ManualTranslate: moves its node's local position by the drag of the FingerMovementReader on the
// same node, once per frame in Update:
//     local position += HorizontalAxis x delta.x + VerticalAxis x delta.y
// The axes are in the node's local space (its parent's frame); the defaults slide the node
// sideways with the finger's horizontal movement only. If the node also carries an enabled
// LocalPositionClamp, the clamp is applied at once after the move, so anything reading the
// position later in the same frame sees it within bounds.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class ManualTranslate : public Component {
 public:
  Vec3 HorizontalAxis{1.0f, 0.0f, 0.0f};  // driven by the finger's movement across the screen
  Vec3 VerticalAxis{0.0f, 0.0f, 0.0f};    // driven by the finger's movement up the screen

  void Update() override;
};

}  // namespace quiver
