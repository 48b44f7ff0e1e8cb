#pragma once
// TappableToggleButton: a switch's knob that also answers a tap. A drag that begins on the knob
// starts the change as on every knob (ToggleButton); a tap on the knob does too, since on a phone
// the knob is where a finger lands first.

#include "game/ui/ToggleButton.h"

namespace quiver {

class TappableToggleButton : public ToggleButton {
 public:
  void HandleClick(const UiPointer& pointer) override;
};

}  // namespace quiver
