/*
 * Finds the switch at Start and afterwards only raises its flag; the switch's own Update does the
 * moving.
 */
#include "game/ui/ToggleButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/ui/ToggleController.h"

namespace quiver {

void ToggleButton::Start() {
  Node* parent = GetNode().Parent();
  toggle = parent ? parent->GetComponent<ToggleController>() : nullptr;
  if (!toggle) {
    Log::Warning("ToggleButton on node \"", GetNode().Name(),
                 "\": no ToggleController on its parent; put the knob directly below its switch");
  }
}

void ToggleButton::HandleDragBegin(const UiPointer& /*pointer*/) {
  // Same flag as Switching(); setting it again during a change leaves the progress as it is.
  if (toggle) toggle->switching = true;
}

void ToggleButton::HandleDrag(const UiPointer& /*pointer*/) {}

}  // namespace quiver
