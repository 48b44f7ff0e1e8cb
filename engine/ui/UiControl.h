#pragma once
// UiControl: an interface element that takes the pointer. Taps are caught by the hit targets (the
// images and labels with RaycastTarget) at or below the control's node; the nearest control at or
// above the top-most hit target gets them. A control that does not take taps (Interactable off, an
// Interactable-off fade group above it, disabled, inactive) still swallows them: nothing behind
// it hears the tap.
//
// The primary pointer only (mouse button 0, the first finger). In the order they come:
//   HandlePointerDown  the press itself, on the control under it
//   HandleDragBegin    the pressed pointer moved more than DRAG_THRESHOLD reference units
//   HandleDrag         every frame the pointer moves while dragging
//   HandleDragEnd      release after a drag
//   HandlePointerUp    the release, on the control that was pressed (wherever the pointer is now)
//   HandleClick        the release, when it is over the same control that was pressed and that
//                      control still takes taps (a press and a release on the same button)
// The drag, release and click steps go to the pressed control only while it is still alive.
//
// Subclass it for a control of your own (the game's tap detector, a switch's knob).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

struct UiPointer {
  Vec2 Position{0.0f};       // pixels, bottom-left origin
  Vec2 Delta{0.0f};          // movement this frame, pixels
  Vec2 PressPosition{0.0f};  // where the press began
};

class UiControl : public Component {
 public:
  QUIVER_LOOKUP_BASE(UiControl, Component)

  static constexpr float DRAG_THRESHOLD = 12.0f;  // reference units (about 1 mm on a phone)

  bool Interactable = true;  // whether the control takes taps

  [[nodiscard]] bool GetInteractable() const { return Interactable; }
  void SetInteractable(bool interactable) { Interactable = interactable; }
  // Interactable, enabled, active in hierarchy, and no fade group above turns input off.
  [[nodiscard]] bool IsInteractable() const;

  // -- pointer steps (called by the UiSystem at the start of the frame) --
  virtual void HandlePointerDown(const UiPointer& /*pointer*/) {}
  virtual void HandleDragBegin(const UiPointer& /*pointer*/) {}
  virtual void HandleDrag(const UiPointer& /*pointer*/) {}
  virtual void HandleDragEnd(const UiPointer& /*pointer*/) {}
  virtual void HandlePointerUp(const UiPointer& /*pointer*/) {}
  virtual void HandleClick(const UiPointer& /*pointer*/) {}
};

}  // namespace quiver
