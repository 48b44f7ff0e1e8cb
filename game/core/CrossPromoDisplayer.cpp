/*
 * Shows or hides the cross-promotion according to three flags: run started, advertising
 * initialised, already visible. Level loads and the advertising event both lead to Show, which
 * checks all three, while the start of a run leads to Hide. The current level's Gameplay is kept
 * as a pointer plus a node reference that tells whether it still exists.
 */
#include "game/core/CrossPromoDisplayer.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/services/AdsAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "sdk/ads/AdService.h"

namespace quiver {

void CrossPromoDisplayer::Awake() {
  // Leaving here keeps _subscribed false, so OnDestroy has nothing to undo.
  if (!RemoteConfigAPI::IS_CROSS_PROMO_ENABLED()) return;
  if (!LevelLoader) {
    Log::Warning(
        "CrossPromoDisplayer: no LevelLoader set; set it when building \"Main\" or the cross-promotion never shows");
  } else {
    LevelLoader->OnLevelLoaded.Subscribe(this, &CrossPromoDisplayer::HandleLevelLoaded);
  }
  AdsAPI::OnInitialized.Subscribe(this, &CrossPromoDisplayer::Show);
  _subscribed = true;
}

void CrossPromoDisplayer::OnDestroy() {
  if (!_subscribed) return;
  AdsAPI::OnInitialized.Unsubscribe(this, &CrossPromoDisplayer::Show);
  if (Gameplay* gameplay = CurrentGameplay())
    gameplay->OnGameStarted.Unsubscribe(this, &CrossPromoDisplayer::HandleGameStarted);
  _subscribed = false;
}

Gameplay* CrossPromoDisplayer::CurrentGameplay() const {
  // The raw pointer is handed out only while its node resolves and is not being destroyed, so
  // callers must handle null.
  Node* node = GetWorld().Resolve(_gameplayNode);
  return node && !node->IsDestroying() ? _gameplay : nullptr;
}

void CrossPromoDisplayer::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) {
  // Must be cleared before Show, which returns at once while a run counts as started.
  _isGameStarted = false;
  Show();
  // Done before _gameplay is overwritten, as the previous level could not be reached afterwards.
  if (Gameplay* previous = CurrentGameplay())
    previous->OnGameStarted.Unsubscribe(this, &CrossPromoDisplayer::HandleGameStarted);
  _gameplay = &gameplay;
  _gameplayNode = gameplay.GetNode().Ref();
  gameplay.OnGameStarted.Subscribe(this, &CrossPromoDisplayer::HandleGameStarted);
}

void CrossPromoDisplayer::HandleGameStarted() {
  // Set before hiding, so a late OnInitialized cannot bring the promotion back during the run.
  _isGameStarted = true;
  Hide();
}

void CrossPromoDisplayer::Show() {
  if (_isGameStarted || !AdsAPI::IsInitialized || _isCrossPromoVisible) return;
  _isCrossPromoVisible = true;
  GetWorld().GetSystem<sdk::AdService>().ShowCrossPromo();
}

void CrossPromoDisplayer::Hide() {
  _isCrossPromoVisible = false;
  GetWorld().GetSystem<sdk::AdService>().HideCrossPromo();
}

void CrossPromoDisplayer::Update() {
  if (_isGameStarted && _isCrossPromoVisible) Hide();
}

}  // namespace quiver
