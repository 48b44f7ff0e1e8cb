#pragma once
// UiButton: a control that reports clicks (a press and a release on the same button while it takes
// taps). Put it on a node with an image, and subscribe the click handlers:
//
//   auto& button = node.AddComponent<UiButton>();
//   button.OnClick.Subscribe(this, &WinPopupRenderer::HandleAcceptTapped);
//   button.Interactable = false;  // the button stops taking taps (it still swallows them)

#include "engine/core/Event.h"
#include "engine/ui/UiControl.h"

namespace quiver {

class UiButton : public UiControl {
 public:
  Event<> OnClick;

  void HandleClick(const UiPointer& pointer) override;
};

}  // namespace quiver
