#pragma once
// ToggleButton: the knob of a switch. A drag that begins on the knob starts a change of the switch
// (the ToggleController on the knob's parent, found when the knob starts); the drag itself moves
// nothing, its movement is taken and ignored so that nothing behind the knob hears it.
//
// The knob needs a hit target (an image) at or below its node to catch the press, as every
// interface control does.

#include "engine/ui/UiControl.h"

namespace quiver {

class ToggleController;

class ToggleButton : public UiControl {
 public:
  QUIVER_LOOKUP_BASE(ToggleButton, UiControl)  // looked up through this class: its subclasses answer for it
  // The switch this knob belongs to, found on the parent at Start (nullptr: no switch there).
  ToggleController* toggle = nullptr;

  // -- steps --
  void Start() override;

  // -- pointer steps --
  void HandleDragBegin(const UiPointer& pointer) override;  // starts the switch's change
  void HandleDrag(const UiPointer& pointer) override;       // taken, ignored
};

}  // namespace quiver
