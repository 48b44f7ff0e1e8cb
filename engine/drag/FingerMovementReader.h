#pragma once
// FingerMovementReader: this frame's movement of the primary pointer (mouse button 0 or the first
// finger) while it is held, as a drag delta in world units scaled by Multiplier.
//
// The delta is measured against the screen's width, so the same sweep of the thumb moves the
// same distance on every phone: a drag across the full width gives
//     Multiplier x UNITS_PER_SCREEN_WIDTH_PER_MULTIPLIER  units,
// which with the default multiplier 10 is 2 units, the swarm's mover's whole range from -1 to 1.
// Vertical movement uses the same scale (pixels / screen width), so a drag keeps its direction.
//
// The delta is read from the pointer as latched for this frame, so every reader of it in the frame
// (whatever the order of their Updates) sees the same value. A disabled reader, or one whose node
// is inactive, reads zero, and so does the frame of a new press (the press is where a drag
// starts) and every frame of a press that began on the interface (a button's or a panel's). The reader and the ManualTranslate it drives sit on the same node.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class FingerMovementReader : public Component {
 public:
  static constexpr float UNITS_PER_SCREEN_WIDTH_PER_MULTIPLIER = 0.2f;

  float Multiplier = 10.0f;

  // This frame's drag in units: x right, y up on the screen. Zero while the pointer is up.
  [[nodiscard]] Vec2 Delta() const;

 private:
  mutable bool _warnedAboutWidth = false;  // the bad screen size is reported once
};

}  // namespace quiver
