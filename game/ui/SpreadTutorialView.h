#pragma once
// SpreadTutorialView: the hint of the spread phase, the same finger at half the pace (one pass in
// two seconds), shown for exactly one pass each time the level end asks for it. It lives, inactive,
// below the interface node tagged "UI", where the level end finds it.
//
// Show() activates the view, begins the finger loop from wherever the finger stands, and hides the
// view 2 seconds later (a delayed call in game time), whatever the player does. A second Show while
// it is up starts over: the earlier loop and hiding are dropped, so it stays up a full 2 seconds
// again. The loop stops when the view hides.

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace quiver {

class UiImage;

class SpreadTutorialView : public Component {
 public:
  static constexpr float PASS_SECONDS = 2.0f;   // 0.5 s out, 1 s across, 0.5 s back
  static constexpr float SHOWN_SECONDS = 2.0f;  // one pass exactly

  // The finger picture below the view, set when the scene is built; it swings along its local x.
  UiImage* Finger = nullptr;

  // Shows the spread hint for 2 seconds.
  void Show();

 private:
  void Hide();

  Sequence _loop;
  TweenHandle _hide;
};

}  // namespace quiver
