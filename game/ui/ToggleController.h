#pragma once
// ToggleController: an on/off switch of the interface. A background image shows the state; a knob
// (a child rectangle of the switch) slides along its local x from one end to the other while the
// state changes.
//
//   node.AddComponent<RectTransform>().PinTo(...);        // the switch's area
//   auto& sw = node.AddComponent<ToggleController>();
//   sw.toggle = node.GetComponent<RectTransform>();
//   sw.toggleBgImage = node.GetComponent<UiImage>();
//   sw.handle = knobNode.GetComponent<RectTransform>();    // the knob is a child of the switch
//   sw.toggleOnBGImage = Picture::ToggleOn; sw.toggleOffBGImage = Picture::ToggleOff;
//   sw.SetupToggle();                                      // lays the switch out a frame later
//   button.OnClick.Subscribe(&sw, &ToggleController::Switching);
//
// A change lasts about 1 / speed seconds: the background shows the new state from the change's
// first frame, the knob travels linearly and stops exactly at the far end on the first frame the
// progress passes 1, and only then does isOn flip. Starting a change while one is under way does
// nothing more.
//
// The progress t is shared by every switch (one value for the class): two switches changing at the
// same time are not supported, they would advance the same progress twice per frame.
//
// Not here: the drag on the knob (ToggleButton), anything reading the state (nothing in the game
// does; bind isOn in the scene).

#include "engine/scene/Component.h"
#include "engine/ui/Picture.h"

namespace quiver {

class RectTransform;
class UiImage;

class ToggleController : public Component {
 public:
  // -- scene data --
  bool isOn = false;  // the state at rest (set for the start)
  Picture toggleOnBGImage = Picture::ToggleOn;
  Picture toggleOffBGImage = Picture::ToggleOff;
  UiImage* toggleBgImage = nullptr;  // the background whose picture is swapped
  RectTransform* toggle = nullptr;   // the switch's area: its width sets the knob's travel
  RectTransform* handle = nullptr;   // the knob
  float speed = 1.0f;                // progress per second, positive

  // -- measured by SetupToggle --
  float handleSize = 0.0f;  // the knob's width, reference units
  float onPosX = 0.0f;      // the knob's local x when on
  float offPosX = 0.0f;     // ... and when off (= -onPosX)

  // -- the change under way --
  // Progress of the change, 0 to just above 1. One value for every switch (see the top of the file).
  static inline float t = 0.0f;
  bool switching = false;

  // How far the knob's centre sits from the switch's edge, in knob widths: half a knob plus a
  // tenth of a knob of margin.
  static constexpr float HANDLE_MARGIN = 0.1f;

  // Lays the switch out once the layout has sized the rectangles: the knob's two ends from the
  // widths, then the background and the knob for isOn.
  void SetupToggle();
  // Starts a change (bound to a control in the scene, or called by the knob's drag).
  void Switching();
  // Advances the change by one frame; toggleStatus is the state being left.
  void Toggle(bool toggleStatus);
  // Completes the change once the progress has passed 1: the state flips and the progress resets.
  void StopSwitching();

  // -- steps --
  void Update() override;  // while switching: Toggle(isOn)

 private:
  Task LayOutAfterFrame();
  void LayOut();
  void PlaceHandle(float x);
};

}  // namespace quiver
