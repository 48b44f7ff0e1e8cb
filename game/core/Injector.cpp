/*
 * Subscribes once to the level loader and passes each loaded level's Gameplay to the wallet, then
 * the quit handler. Both fields must be set before Awake, since they are used without null checks.
 */
#include "game/core/Injector.h"

#include <cassert>

#include "game/core/ApplicationQuitHandler.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/economy/WalletAPI.h"

namespace quiver {

void Injector::Awake() {
  assert(LevelLoader && ApplicationQuitHandler &&
         "Injector needs its LevelLoader and ApplicationQuitHandler set in Main");
  LevelLoader->OnLevelLoaded.Subscribe(this, &Injector::HandleLevelLoaded);
}

void Injector::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) {
  WalletAPI::Instance().SetGameplay(gameplay);
  ApplicationQuitHandler->SetGameplay(gameplay);
}

}  // namespace quiver
