#pragma once
// TutorialView: the first hint of a level, a finger swinging left and right (one pass a second)
// until the player first presses the screen. It needs no caller: placed in a level scene, it starts
// swinging when it starts and hides itself for good on the first frame the primary pointer is held
// (mouse button 0, or the first finger), also when the finger was already down as it appeared.
//
// Steps:
//   Start()      begins the finger loop
//   Update()     the primary pointer is held: deactivates the view's own node
//   OnDisable()  stops the loop (the finger is hidden with the view)

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace quiver {

class UiImage;

class TutorialView : public Component {
 public:
  static constexpr float PASS_SECONDS = 1.0f;  // 0.25 s out, 0.5 s across, 0.25 s back

  // The finger picture below the view, set when the scene is built; it swings along its local x.
  UiImage* Finger = nullptr;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Sequence _loop;
};

}  // namespace quiver
