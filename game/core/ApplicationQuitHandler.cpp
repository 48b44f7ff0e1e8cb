/*
 * Tracks through two Gameplay events whether a won level is still waiting to be left, and uses
 * that flag at quit to decide if the stored level number moves on.
 */
#include "game/core/ApplicationQuitHandler.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/base/LevelNumbers.h"
#include "game/base/PreferenceKeys.h"
#include "game/economy/WalletAPI.h"

namespace quiver {

void ApplicationQuitHandler::SetGameplay(Gameplay& gameplay) {
  _gameplay = gameplay.GetNode().Ref();
  gameplay.OnNextLevelRequested.Subscribe(this, &ApplicationQuitHandler::HandleNextLevelRequested);
  gameplay.OnLevelFinished.Subscribe(this, &ApplicationQuitHandler::HandleLevelFinished);
}

void ApplicationQuitHandler::OnApplicationQuit() {
  // Runs whatever the flag says, so coins are stored after a mid-level quit too.
  WalletAPI::Instance().Flush();
  if (_isLevelFinished) {
    // As the loader's IncrementLevel would have done once the player moved on.
    PreferenceStore& prefs = GetWorld().GetSystem<Preferences>().Store();
    // A missing key counts as level 1.
    prefs.SetInt(PreferenceKeys::Level, NextRawLevel(prefs.GetInt(PreferenceKeys::Level, 1)));
  }
}

}  // namespace quiver
