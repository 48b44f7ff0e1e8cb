#pragma once
// TapDetector: turns a press on an interface element into an event. OnTapped is raised the moment
// a finger (or mouse button 0) lands on the element, not on release, so a control bound to it acts
// as soon as it is touched. What it does is chosen where the scene is built: subscribe handlers to
// OnTapped there.
//
// Taps are caught by the hit targets (images or labels with RaycastTarget) at or below its node,
// as for every interface control; while it does not take taps (Interactable off, a fade group
// above turning input off, inactive) nothing is raised.
//
//   node.AddComponent<UiImage>(Picture::Panel);
//   node.AddComponent<TapDetector>().OnTapped.Subscribe(&levelBar, &LevelBarView::HandleTapped);

#include "engine/core/Event.h"
#include "engine/ui/UiControl.h"

namespace quiver {

class TapDetector : public UiControl {
 public:
  Event<> OnTapped;

  // -- pointer steps --
  void HandlePointerDown(const UiPointer& pointer) override;  // raises OnTapped
};

}  // namespace quiver
