#pragma once
// WalletPersistence: binds the wallet to the World's preference store and keeps the balance safe
// when the game leaves the foreground. Phones pause an app before they end it, usually without a
// quit notice, so the balance is written on every pause (and on the web when the page is hidden,
// which the host reports as a pause). Held-back coins are not paid in here: that stays the won
// popup's choice, or Flush() on a normal quit.
//
// Place it on a node of "Main" that is built before anything that can touch the wallet (the level
// loader, the upgrades): the binding happens when the node wakes, and the wallet reads "Coins" on
// its first use.
//
// Steps:
//   Awake()               attaches the World's preference store to the wallet
//   OnApplicationPause()  paused: writes the balance
//   OnDestroy()           detaches the store (the World and its store go with "Main")

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

namespace quiver {

class WalletPersistence : public Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // Forwards to whatever store the World's Preferences holds at the moment of the call: the host
  // may swap the memory store for the file or browser one, and the wallet must never keep the
  // replaced store.
  class WorldStore final : public PreferenceStore {
   public:
    explicit WorldStore(World& world) : _world(world) {}
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

   private:
    [[nodiscard]] PreferenceStore& Current() const;
    World& _world;
  };

  std::unique_ptr<WorldStore> _store;  // made at Awake, when the World is known
};

}  // namespace quiver
