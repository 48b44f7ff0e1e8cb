#include "game/ui/SimplePopupRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FadeGroup.h"
#include "game/services/HapticAPI.h"

namespace quiver {

namespace {

// Below this a fade-in is no fade at all: the popup shows in the frame it is asked for.
constexpr float INSTANT_FADE = 0.001f;

}  // namespace

void SimplePopupRenderer::Awake() {
  if (!Group()) {
    Log::Warning("SimplePopupRenderer on node \"", GetNode().Name(),
                 "\": no fade group, so the popup could not fade or keep taps away; added one to the node. "
                 "Set PopupGroup (or put a FadeGroup on the popup's node) when the scene is built");
    PopupGroup = &GetNode().AddComponent<FadeGroup>();
  }
  PopupGroup->Alpha = 0.0f;
  SetInput(false, false);
}

void SimplePopupRenderer::Render(Callback<void()> onClosed) {
  GetNode().SetActive(true);  // the first activation runs the creation step above
  _onClosed = std::move(onClosed);
  OnShown.Raise();
  _fade.Kill();
  FadeGroup* group = Group();
  if (!group) return;  // only when the node could not wake (an inactive parent); Awake warns later
  if (FADE_IN_DURATION < INSTANT_FADE) {
    group->Alpha = 1.0f;
    SetInput(true, true);
    return;
  }
  SetInput(false, false);
  _fade = Tween::Fade(*group, 1.0f, FADE_IN_DURATION).OnComplete([this] { SetInput(true, true); });
}

void SimplePopupRenderer::Hide() {
  SetInput(false, false);
  HapticAPI::Instance().TriggerButtonPressed();
  _fade.Kill();
  FadeGroup* group = Group();
  if (!group) {
    HandleHidden();
    return;
  }
  _fade = Tween::Fade(*group, 0.0f, FADE_OUT_DURATION).OnComplete([this] { HandleHidden(); });
}

void SimplePopupRenderer::SetUninteractable() {
  if (FadeGroup* group = Group()) group->Interactable = false;
}

bool SimplePopupRenderer::TakesInput() const { return PopupGroup && PopupGroup->Interactable; }
bool SimplePopupRenderer::BlocksInput() const { return PopupGroup && PopupGroup->BlocksRaycasts; }
float SimplePopupRenderer::Opacity() const { return PopupGroup ? PopupGroup->Alpha : 0.0f; }

FadeGroup* SimplePopupRenderer::Group() {
  if (!PopupGroup) PopupGroup = GetNode().GetComponent<FadeGroup>();
  return PopupGroup;
}

void SimplePopupRenderer::SetInput(bool takesInput, bool blocks) {
  FadeGroup* group = Group();
  if (!group) return;
  group->Interactable = takesInput;
  group->BlocksRaycasts = blocks;
}

void SimplePopupRenderer::HandleHidden() {
  // Called through a copy: the callback may Render this popup again and replace _onClosed.
  const SharedCallback<void()> onClosed = _onClosed;
  const TweenHandle closingFade = _fade;
  if (onClosed) onClosed();
  // A Render from inside onClosed shows the popup again; do not close it under that new showing.
  if (_fade != closingFade || (PopupGroup && PopupGroup->Interactable)) return;
  GetNode().SetActive(false);
}

}  // namespace quiver
