/*
 * Passes a tap to the parent's switch, whose Update moves the knob.
 */
#include "game/ui/TappableToggleButton.h"

#include "game/ui/ToggleController.h"

namespace quiver {

void TappableToggleButton::HandleClick(const UiPointer& /*pointer*/) {
  if (toggle) toggle->Switching();
}

}  // namespace quiver
