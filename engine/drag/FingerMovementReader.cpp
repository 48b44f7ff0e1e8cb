#include "engine/drag/FingerMovementReader.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

Vec2 FingerMovementReader::Delta() const {
  if (!IsActiveAndEnabled()) return Vec2(0.0f);
  const Input* input = GetWorld().FindSystem<Input>();
  if (!input || !input->GetPointerHeld()) return Vec2(0.0f);
  // On the press frame the pointer's delta runs from wherever the last pointer was (the previous
  // release, or the screen's corner) to the press: that is a jump, not a drag.
  if (input->GetPointerDown()) return Vec2(0.0f);
  // A press that began on a button or a panel drags nothing in the world.
  if (input->PressBeganOverInterface()) return Vec2(0.0f);
  const float width = input->ScreenSize().x;
  if (!(width >= 1.0f)) {
    if (_warnedAboutWidth) return Vec2(0.0f);
    _warnedAboutWidth = true;
    Log::Warning("FingerMovementReader on '", GetNode().Name(), "': the screen width is ", width,
                 " pixels; the host must report the screen size to Input. No drag this frame.");
    return Vec2(0.0f);
  }
  return input->PointerDelta() * (Multiplier * UNITS_PER_SCREEN_WIDTH_PER_MULTIPLIER / width);
}

}  // namespace quiver
