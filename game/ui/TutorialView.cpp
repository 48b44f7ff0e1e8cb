/*
 * Swings the finger from Start until a held pointer deactivates the node, which ends the loop
 * through OnDisable.
 */
#include "game/ui/TutorialView.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "game/ui/FingerLoop.h"

namespace quiver {

void TutorialView::Start() {
  if (!Finger) {
    Log::Warning("TutorialView on node \"", GetNode().Name(),
                 "\": no Finger set, so the hint cannot swing; set its Finger field to the finger image");
    // Only the swing is given up: Update still hides the view on the first press.
    return;
  }
  _loop = StartFingerLoop(Finger->GetNode(), PASS_SECONDS);
}

void TutorialView::Update() {
  if (GetWorld().GetSystem<Input>().GetPointerHeld()) GetNode().SetActive(false);
}

void TutorialView::OnDisable() { _loop.Kill(); }

}  // namespace quiver
