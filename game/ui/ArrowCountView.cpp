/*
 * Shows a running count as label text and gives the number and its backdrop a short swell when it
 * changes. Start hooks the view to the spawner and level events on the tagged node, and both the
 * change event and the delayed catch-up end in Show. Show lays the number out at its rest size
 * and, if the amount differs from the last one, starts a countdown. Update runs that countdown and
 * hands ApplyPop the current swell.
 */
#include "game/ui/ArrowCountView.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/base/LevelEvents.h"
#include "game/run/ArrowSpawner.h"
#include "game/base/SceneTags.h"
#include "game/ui/NumberFit.h"

namespace quiver {

void ArrowCountView::Start() {
  Node* node = GetWorld().FindWithTag(Tags::GAMEPLAY);
  ArrowSpawner* spawner = node ? node->GetComponent<ArrowSpawner>() : nullptr;
  if (!spawner) {
    Log::Warning("ArrowCountView on node \"", GetNode().Name(),
                 "\": no ArrowSpawner on an object tagged \"Gameplay\", so the arrow count is not followed; "
                 "the level scene must carry its ArrowSpawner beside its Gameplay");
    return;
  }
  StartTask(DelayedCatch(*spawner));

  _gameplayNode = node->Ref();
  _arrowSpawner = spawner;
  spawner->OnArrowCountChanged.Subscribe(this, &ArrowCountView::HandleArrowCountChanged);
  // LevelEvents is optional: without it the count is still followed, but neither the finish line
  // nor a failure hides it.
  _gameplay = node->GetComponent<LevelEvents>();
  if (_gameplay) {
    _gameplay->OnPassedFinishLine.Subscribe(this, &ArrowCountView::HandlePassedFinishLine);
    _gameplay->OnLevelFailed.Subscribe(this, &ArrowCountView::HandleLevelFailed);
  }
}

void ArrowCountView::OnDestroy() {
  const Node* node = GetWorld().Resolve(_gameplayNode);
  if (!node) return;  // the level went first: its events went with it
  // The stored pointer is compared with what the live node carries now before it is dereferenced,
  // since the component could have been removed while its node stayed. If Start found no spawner,
  // both pointers are still null and nothing is unsubscribed.
  if (_arrowSpawner && node->GetComponent<ArrowSpawner>() == _arrowSpawner) {
    _arrowSpawner->OnArrowCountChanged.UnsubscribeAll(this);
  }
  if (_gameplay && node->GetComponent<LevelEvents>() == _gameplay) {
    _gameplay->OnPassedFinishLine.UnsubscribeAll(this);
    _gameplay->OnLevelFailed.UnsubscribeAll(this);
  }
}

void ArrowCountView::HandleArrowCountChanged(int32_t amount) { Show(amount); }

void ArrowCountView::HandlePassedFinishLine(int32_t /*count*/) { Disable(); }

void ArrowCountView::HandleLevelFailed(LevelFailReason reason, int32_t /*arrowCount*/) {
  // A missed boss comes after the finish line, where the count is already hidden.
  if (reason == LevelFailReason::out_of_arrows) Disable();
}

// A later count still goes through Show, but nothing here activates the object again.
void ArrowCountView::Disable() {
  if (Background) Background->GetNode().SetActive(false);
}

Task ArrowCountView::DelayedCatch(ArrowSpawner& arrowSpawner) {
  // The spawner can be destroyed during the wait, so only this node reference is carried across
  // it. The parameter is not touched after the co_await; the component is looked up again.
  const NodeRef spawnerNode = arrowSpawner.GetNode().Ref();
  co_await WaitSeconds(CATCH_UP_SECONDS);
  const Node* node = GetWorld().Resolve(spawnerNode);
  if (!node || node->IsDestroying()) co_return;
  if (const ArrowSpawner* spawner = node->GetComponent<ArrowSpawner>()) Show(spawner->CurrentArrowCount());
}

void ArrowCountView::Show(int32_t amount) {
  if (!Label) return;
  // The first count never pops, nor does a repeat: 10, then a catch-up of 10, stays still, while
  // 10 to 15 pops.
  const bool changed = _shownOnce && amount != _shown;
  _shownOnce = true;
  _shown = amount;
  if (_restFontSize < 0.0f) _restFontSize = Label->FontSize;
  RectTransform* pill = Background ? Background->GetNode().GetComponent<RectTransform>() : nullptr;
  Label->FontSize = _restFontSize;
  if (pill && PillPadding > 0.0f) {
    // A negative width means not read yet. It is taken once, before the first widening, so a long
    // count does not raise the minimum for later ones.
    if (_builtPillWidth < 0.0f) _builtPillWidth = pill->SizeDelta.x;
    // Mid-pop the pill is swollen. Its rest size goes back before the fitting, or the swell would
    // be read back below as part of the new rest size.
    if (_popLeft > 0.0f) pill->SizeDelta = _restPillSize;
    ShowInGrowingPill(*Label, std::to_string(amount), *pill, _builtPillWidth, PillPadding);
  } else {
    Label->SetText(std::to_string(amount));
  }
  if (pill) _restPillSize = pill->SizeDelta;
  if (changed && PopScale > 0.0f && PopSeconds > 0.0f) _popLeft = PopSeconds;
  ApplyPop(0.0f);
}

void ArrowCountView::Update() {
  if (_popLeft <= 0.0f) return;
  _popLeft = std::max(0.0f, _popLeft - GetWorld().GetTime().DeltaTime);
  // With PopSeconds 0.3 and 0.25 left, t is 1/6 and the swell 0.5; at 0.2 left it peaks at 1; at
  // 0.1 left it is 0.5 again.
  const float t = 1.0f - _popLeft / PopSeconds;
  // Up fast, down slower: the peak a third of the way in, exactly back at the end.
  const float swell = _popLeft <= 0.0f ? 0.0f : (t < 1.0f / 3.0f ? t * 3.0f : (1.0f - t) * 1.5f);
  ApplyPop(swell);
}

void ArrowCountView::ApplyPop(float swell) {
  if (!Label || _restFontSize < 0.0f) return;
  const float factor = 1.0f + PopScale * swell;
  Label->FontSize = _restFontSize * factor;
  if (RectTransform* pill = Background ? Background->GetNode().GetComponent<RectTransform>() : nullptr) {
    if (_restPillSize.x > 0.0f) pill->SizeDelta = _restPillSize * factor;
  }
}

}  // namespace quiver
