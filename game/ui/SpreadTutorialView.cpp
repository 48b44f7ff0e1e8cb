#include "game/ui/SpreadTutorialView.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "game/ui/FingerLoop.h"

namespace quiver {

void SpreadTutorialView::Show() {
  _loop.Kill();
  _hide.Kill();

  GetNode().SetActive(true);
  if (Finger) {
    _loop = StartFingerLoop(Finger->GetNode(), PASS_SECONDS);
  } else {
    Log::Warning("SpreadTutorialView on node \"", GetNode().Name(),
                 "\": no Finger set, so the hint cannot swing; set its Finger field to the finger image");
  }
  _hide = Tween::DelayedCall(GetNode(), SHOWN_SECONDS, [this] { Hide(); });
}

void SpreadTutorialView::Hide() {
  // Completing lands the finger on its resting 0, where the pass ends: the endless loop's next
  // pass would first put it back where this Show found it.
  _loop.Kill(true);
  GetNode().SetActive(false);
}

}  // namespace quiver
