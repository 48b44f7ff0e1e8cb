/*
 * Turns the drag from the node's reader into a step along two axes, which the clamp, if there is
 * one, then trims.
 */
#include "engine/drag/ManualTranslate.h"

#include "engine/drag/FingerMovementReader.h"
#include "engine/drag/LocalPositionClamp.h"
#include "engine/scene/Node.h"

namespace quiver {

void ManualTranslate::Update() {
  Node& node = GetNode();
  const FingerMovementReader* reader = node.GetComponent<FingerMovementReader>();
  if (!reader) return;
  const Vec2 delta = reader->Delta();
  // Without a drag the position is not written, and the clamp is left to its own LateUpdate.
  if (delta == Vec2(0.0f)) return;
  node.SetLocalPosition(node.LocalPosition() + HorizontalAxis * delta.x + VerticalAxis * delta.y);
  if (LocalPositionClamp* clamp = node.GetComponent<LocalPositionClamp>()) clamp->Apply();
}

}  // namespace quiver
