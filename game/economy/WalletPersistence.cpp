#include "game/economy/WalletPersistence.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/economy/WalletAPI.h"

namespace quiver {

void WalletPersistence::Awake() {
  _store = std::make_unique<WorldStore>(GetWorld());
  WalletAPI::Attach(*_store);
}

void WalletPersistence::OnApplicationPause(bool paused) {
  if (paused) WalletAPI::Instance().StoreBalance();
}

void WalletPersistence::OnDestroy() {
  if (_store) WalletAPI::Detach(*_store);
}

// -- WorldStore --

PreferenceStore& WalletPersistence::WorldStore::Current() const { return _world.GetSystem<Preferences>().Store(); }

bool WalletPersistence::WorldStore::HasKey(std::string_view key) const { return Current().HasKey(key); }

int32_t WalletPersistence::WorldStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return Current().GetInt(key, defaultValue);
}

std::string WalletPersistence::WorldStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Current().GetString(key, defaultValue);
}

void WalletPersistence::WorldStore::SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }

void WalletPersistence::WorldStore::SetString(std::string_view key, std::string_view value) {
  Current().SetString(key, value);
}

void WalletPersistence::WorldStore::DeleteKey(std::string_view key) { Current().DeleteKey(key); }

void WalletPersistence::WorldStore::DeleteAll() { Current().DeleteAll(); }

}  // namespace quiver
