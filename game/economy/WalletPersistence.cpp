/*
 * Owns the store through which the wallet reads and saves coins, lends it out while this component
 * lives, and takes it back before freeing it.
 */
#include "game/economy/WalletPersistence.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/economy/WalletAPI.h"

namespace quiver {

void WalletPersistence::Awake() {
  _store = std::make_unique<LivePreferenceStore>(GetWorld());
  WalletAPI::Attach(*_store);
}

void WalletPersistence::OnApplicationPause(bool paused) {
  if (paused) WalletAPI::Instance().StoreBalance();
}

void WalletPersistence::OnDestroy() {
  if (_store) WalletAPI::Detach(*_store);
}

}  // namespace quiver
