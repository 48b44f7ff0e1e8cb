#pragma once
// UiPressDetector: a control that reports the press itself, not the release (for elements that act
// the moment a finger lands, such as the game's tap detector). Raised only while it takes taps.
//
//   node.AddComponent<UiPressDetector>().OnPressed.Subscribe([] { ... });

#include "engine/core/Event.h"
#include "engine/ui/UiControl.h"

namespace quiver {

class UiPressDetector : public UiControl {
 public:
  Event<> OnPressed;

  void HandlePointerDown(const UiPointer& pointer) override;
};

}  // namespace quiver
