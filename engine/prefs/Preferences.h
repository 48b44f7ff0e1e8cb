#pragma once
// Preferences: the World's preference store. The host installs the backend it has (a file on the
// desktop, local storage on the web); until then, and in tests, values live in memory.
//
//   PreferenceStore& prefs = world.GetSystem<Preferences>().Store();

#include <memory>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/WorldSystem.h"

namespace quiver {

class Preferences : public WorldSystem {
 public:
  explicit Preferences(World& world) : WorldSystem(world), _store(std::make_unique<MemoryPreferenceStore>()) {}

  [[nodiscard]] PreferenceStore& Store() const { return *_store; }
  void SetStore(std::unique_ptr<PreferenceStore> store) {
    if (store) _store = std::move(store);
  }

 private:
  std::unique_ptr<PreferenceStore> _store;
};

}  // namespace quiver
