#pragma once
// WalletAPI: the game's one coin wallet. It keeps the balance, scales every payout by Multiplier,
// and from the finish line on holds payouts back so the won popup can offer them plain or
// multiplied. It follows each level through three events of that level's Gameplay and reports every
// credited change to the coin counter through OnWalletUpdated.
//
// One of the few globals of the game, on purpose: the balance outlives every scene, and kills,
// upgrades, popups and the counter in different scenes all reach the same wallet. It is created on
// the first call of Instance() and then lives until the process ends (tests call ResetForTests()).
// Main loop only: nothing here is locked.
//
// Persistence ("Coins"): the wallet writes to the preference store it is attached to. The main
// scene attaches the World's store (WalletPersistence does it when "Main" wakes); attach before the
// first Instance() so the stored balance is read at creation. Without a store the balance lives in
// memory only (and a warning says so once).
//
// When the balance is written:
//   - Flush() (the application quits normally; the cheat menu adds coins) pays in the held-back
//     coins and writes;
//   - every change while paying directly (kills on the track, upgrade payments, the won popup's
//     payout) is written at once: phones end apps without a quit notice, and a crash does the same,
//     so an unwritten balance would be lost;
//   - StoreBalance() (the game is paused or sent to the background) writes the balance as it is.
// Held-back coins are never written: only Flush() and MoveTemporaryToRegular() pay them in.
//
// Arithmetic saturates at the ends of the 32-bit range instead of wrapping.
//
//   WalletAPI& wallet = WalletAPI::Instance();
//   wallet.SetGameplay(gameplay);             // on every level load (the level wiring)
//   wallet.UpdateCoins(coinsOfTheKill);       // kills; negative to pay for an upgrade
//   wallet.MoveTemporaryToRegular(factor);    // the won flow pays what was held back
//   wallet.Flush();                           // the application quits

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/NodeRef.h"
#include "game/economy/WalletUpdate.h"

namespace quiver {

class LevelEvents;
class PreferenceStore;

class WalletAPI {
 public:
  // -- the single instance --
  // Creates the wallet on first use, reading the balance stored under "Coins" (0 when absent).
  static WalletAPI& Instance();
  // Binds the store the balance is read from and written to. The store must outlive the binding:
  // detach (or attach another) before it goes. Attaching after the wallet exists changes where
  // later writes go; the balance in memory stays as it is.
  static void Attach(PreferenceStore& store);
  // Unbinds the store if it is the one attached (a World going away); later writes stay in memory.
  static void Detach(const PreferenceStore& store);
  // Tests only: forgets the wallet and the store, so the next Instance() creates a fresh one.
  // Any Gameplay still subscribed to the old wallet must be gone by then.
  static void ResetForTests();

  WalletAPI(const WalletAPI&) = delete;
  WalletAPI& operator=(const WalletAPI&) = delete;

  // -- state --
  // Factor applied to every amount passed to UpdateCoins; the bonus run raises it and sets it back to 1.
  float Multiplier = 1.0f;
  // Raised for every amount UpdateCoins credits to the balance, 0 included (not for held-back amounts).
  Event<WalletUpdate> OnWalletUpdated;

  [[nodiscard]] int32_t Coins() const { return _current; }
  [[nodiscard]] int32_t TemporaryCoins() const { return _temporary; }
  [[nodiscard]] bool PaysDirectly() const { return _addDirectly; }

  // -- operations --
  // Scales delta by Multiplier (single precision, halves to even), then credits the balance (and
  // raises OnWalletUpdated) or, while holding back, the held-back amount.
  void UpdateCoins(int32_t delta);
  // Pays the held-back coins times the factor into the balance (Multiplier applies on top) and
  // clears them; pays directly again.
  void MoveTemporaryToRegular(int32_t withMultiplication);
  // Pays the held-back coins in as they stand (factor 1, Multiplier not applied again: they carry
  // it from when they were earned), raises OnWalletUpdated and writes the balance under "Coins".
  void Flush();
  // Writes the balance as it is, held-back coins left out (pause, background).
  void StoreBalance();

  // The write-only Gameplay property: the freshly loaded level's Gameplay. Subscribes the wallet to
  // its finish line, restart and next events. Subscriptions to earlier levels are not removed: their
  // Gameplay dies with its scene.
  void SetGameplay(LevelEvents& gameplay);

  // -- handlers --
  void HandlePassedFinishLine(int32_t arrowCount);  // from now on payouts are held back
  void HandleReset();                               // drops the held-back coins, pays directly

 private:
  explicit WalletAPI(int32_t storedBalance);
  void Write();

  NodeRef _gameplay;  // the node of the Gameplay last loaded; a weak handle, as it dies with its level
  static std::unique_ptr<WalletAPI> _instance;
  int32_t _current = 0;
  int32_t _temporary = 0;
  bool _addDirectly = true;
};

}  // namespace quiver
