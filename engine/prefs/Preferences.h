#pragma once
// Preferences: the World's preference store. The host installs the backend it has (a file on the
// desktop, local storage on the web); until then, and in tests, values live in memory. The page's
// host installs local storage before the game runs at all, so there the store before it is one
// that holds nothing (EmptyPreferenceStore), and the page carries no memory store.
//
//   PreferenceStore& prefs = world.GetSystem<Preferences>().Store();

#include <memory>

#ifdef __EMSCRIPTEN__
#include "engine/prefs/EmptyPreferenceStore.h"
#else
#include "engine/prefs/MemoryPreferenceStore.h"
#endif
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/WorldSystem.h"

namespace quiver {

class Preferences : public WorldSystem {
 public:
#ifdef __EMSCRIPTEN__
  explicit Preferences(World& world) : WorldSystem(world), _store(std::make_unique<EmptyPreferenceStore>()) {}
#else
  explicit Preferences(World& world) : WorldSystem(world), _store(std::make_unique<MemoryPreferenceStore>()) {}
#endif

  [[nodiscard]] PreferenceStore& Store() const { return *_store; }
  void SetStore(std::unique_ptr<PreferenceStore> store) {
    if (store) _store = std::move(store);
  }

 private:
  std::unique_ptr<PreferenceStore> _store;
};

}  // namespace quiver
