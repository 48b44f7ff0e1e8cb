#pragma once
// SimplePopupRenderer: the shared behaviour of every popup (the won and lost popups, the upgrade
// panel): it fades in over the game, fades out again, and keeps taps away from its controls while
// it is hidden or fading.
//
//   hidden      opacity 0, takes no taps, blocks nothing (possibly inactive)
//   fading in   visible, still takes and blocks nothing
//   shown       takes taps and blocks whatever lies behind it
//   fading out  takes and blocks nothing again
//   closed      the onClosed of the last Render has run, the popup's node is inactive
//
//   popup.Render([this] { RequestRestart(); });   // fade in (FADE_IN_DURATION, out-quad)
//   popup.Hide();                                 // heavy haptic, fade out, onClosed, inactive
//   popup.SetUninteractable();                    // stays on screen, dead to taps, still swallows them
//
// A fade-in below 0.001 s shows the popup in the frame of Render. A Render or Hide that comes
// while an earlier fade still runs replaces it (the earlier fade never completes): a hide that
// starts during the fade-in is not undone by the fade-in finishing, and a popup shown again during
// its fade-out does not close a moment later.
//
// Derived popups run this creation step first in their own Awake, then change what they need (the
// upgrade panel sets its fade lengths there).

#include "engine/core/Callback.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace quiver {

class FadeGroup;

class SimplePopupRenderer : public Component {
 public:
  QUIVER_LOOKUP_BASE(SimplePopupRenderer, Component)  // looked up through this class: its subclasses answer for it
  // The popup's opacity and input flags. Set when the scene is built; when left empty, the fade
  // group on the popup's own node is used.
  FadeGroup* PopupGroup = nullptr;
  float FADE_IN_DURATION = 1.0f;   // seconds
  float FADE_OUT_DURATION = 0.5f;  // seconds

  // Raised by Render, as the popup starts to show.
  Event<> OnShown;

  // Shows the popup (activating its node first) and keeps onClosed for the next Hide.
  void Render(Callback<void()> onClosed);
  // Stops taking taps at once, buzzes, fades out; then calls onClosed and deactivates the node.
  void Hide();
  // The controls stop taking taps; whether the popup blocks what lies behind stays as it is.
  void SetUninteractable();

  // Whether the popup's controls take taps / it blocks what lies behind (its group's flags).
  [[nodiscard]] bool TakesInput() const;
  [[nodiscard]] bool BlocksInput() const;
  [[nodiscard]] float Opacity() const;

  // -- steps --
  void Awake() override;  // the hidden start state: opacity 0, no taps, blocks nothing

 protected:
  // The group, found on the popup's node if the scene left it empty (nullptr if there is none).
  FadeGroup* Group();

 private:
  void SetInput(bool takesInput, bool blocks);
  void HandleHidden();

  SharedCallback<void()> _onClosed;
  TweenHandle _fade;
};

}  // namespace quiver
