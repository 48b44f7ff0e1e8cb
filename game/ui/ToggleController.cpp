#include "game/ui/ToggleController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace quiver {

void ToggleController::SetupToggle() { StartTask(LayOutAfterFrame()); }

Task ToggleController::LayOutAfterFrame() {
  // The rectangles get their sizes from the layout, which runs at the start of a frame: the
  // earliest a task resumes after this frame, the switch and its knob have been measured.
  co_await NextFrame();
  LayOut();
}

void ToggleController::LayOut() {
  if (!toggle || !handle) {
    Log::Warning("ToggleController on node \"", GetNode().Name(),
                 "\": toggle or handle is not set; give the switch its area and its knob in the scene");
    return;
  }
  handleSize = handle->ReferenceSize().x;
  const float w = toggle->ReferenceSize().x;
  onPosX = w * 0.5f - handleSize * 0.5f + handleSize * (-HANDLE_MARGIN);
  offPosX = -onPosX;

  if (toggleBgImage) toggleBgImage->SetPicture(isOn ? toggleOnBGImage : toggleOffBGImage);
  PlaceHandle(isOn ? onPosX : offPosX);
}

void ToggleController::Update() {
  if (switching) Toggle(isOn);
}

void ToggleController::Toggle(bool toggleStatus) {
  float start = offPosX;
  float end = onPosX;
  if (toggleStatus) {
    start = onPosX;
    end = offPosX;
  }
  // The background shows where the switch is going from the first frame of the change.
  if (toggleBgImage) toggleBgImage->SetPicture(toggleStatus ? toggleOffBGImage : toggleOnBGImage);

  t += speed * GetTime().DeltaTime;
  const float x = start + (end - start) * std::clamp(t, 0.0f, 1.0f);
  StopSwitching();
  PlaceHandle(x);
}

void ToggleController::StopSwitching() {
  if (t > 1.0f) {
    switching = false;
    t = 0.0f;
    isOn = !isOn;
  }
}

void ToggleController::Switching() { switching = true; }

void ToggleController::PlaceHandle(float x) {
  if (handle) handle->GetNode().SetLocalPosition(Vec3(x, 0.0f, 0.0f));
}

}  // namespace quiver
