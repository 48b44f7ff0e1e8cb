/*
 * Chains three linear moves at one steady speed: a 2 s pass takes 0.5 s, 1 s and 0.5 s, ending at
 * 0 so the restart shows no jump.
 */
#include "game/ui/FingerLoop.h"

#include "engine/tween/Tween.h"

namespace quiver {

Sequence StartFingerLoop(Node& finger, float passSeconds) {
  const float quarter = passSeconds * 0.25f;
  Sequence loop = Tween::NewSequence(finger);
  loop.Append(Tween::MoveLocalX(finger, FINGER_SWING, quarter).SetEase(Ease::Linear))
      .Append(Tween::MoveLocalX(finger, -FINGER_SWING, 2.0f * quarter).SetEase(Ease::Linear))
      .Append(Tween::MoveLocalX(finger, 0.0f, quarter).SetEase(Ease::Linear))
      .SetLoops(ENDLESS_LOOPS, LoopType::Restart);
  return loop;
}

}  // namespace quiver
