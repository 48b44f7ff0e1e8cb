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

#include "engine/prefs/LivePreferenceStore.h"
#include "engine/scene/Component.h"

namespace quiver {

class WalletPersistence : public Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<LivePreferenceStore> _store;  // made at Awake, when the World is known
};

}  // namespace quiver
