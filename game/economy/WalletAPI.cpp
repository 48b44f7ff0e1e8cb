#include "game/economy/WalletAPI.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "game/base/LevelEvents.h"
#include "game/base/PreferenceKeys.h"
#include "game/base/CoinArithmetic.h"

namespace quiver {

namespace {

PreferenceStore* g_store = nullptr;  // the attached store; see WalletAPI::Attach
bool g_warnedNoStore = false;

void WarnNoStoreOnce() {
  if (g_warnedNoStore) return;
  g_warnedNoStore = true;
  Log::Warning(
      "WalletAPI: no preference store attached; the coin balance is kept in memory only. "
      "Attach the store (WalletAPI::Attach) before the wallet is first used.");
}

}  // namespace

std::unique_ptr<WalletAPI> WalletAPI::_instance;

WalletAPI& WalletAPI::Instance() {
  if (!_instance) {
    int32_t stored = 0;
    if (g_store) {
      stored = g_store->GetInt(PreferenceKeys::Coins, 0);
    } else {
      WarnNoStoreOnce();
    }
    _instance.reset(new WalletAPI(stored));
  }
  return *_instance;
}

void WalletAPI::Attach(PreferenceStore& store) { g_store = &store; }

void WalletAPI::Detach(const PreferenceStore& store) {
  if (g_store == &store) g_store = nullptr;
}

void WalletAPI::ResetForTests() {
  _instance.reset();
  g_store = nullptr;
  g_warnedNoStore = false;
}

WalletAPI::WalletAPI(int32_t storedBalance) : _current(storedBalance) {
  OnWalletUpdated.Subscribe([](WalletUpdate) {});
}

void WalletAPI::UpdateCoins(int32_t delta) {
  // Single precision on purpose: the payouts players see were tuned with it (5 x 3.6 gives 18).
  const float scaled = Multiplier * static_cast<float>(delta);
  const int32_t amount = coins::RoundHalfToEven(scaled);
  if (!_addDirectly) {
    _temporary = coins::SaturatingAdd(_temporary, amount);
    return;
  }
  const int32_t from = _current;
  _current = coins::SaturatingAdd(from, amount);
  if (_current != from) Write();
  OnWalletUpdated.Raise(WalletUpdate{from, _current});
}

void WalletAPI::MoveTemporaryToRegular(int32_t withMultiplication) {
  const int32_t held = _temporary;
  _addDirectly = true;
  UpdateCoins(coins::SaturatingMultiply(withMultiplication, held));
  _temporary = 0;
}

void WalletAPI::Flush() {
  // Held-back coins already carry the multiplier in force when they were earned (the bonus run's):
  // they are paid as they stand, once. Scaling them again on quit paid a run left halfway several
  // times what finishing it pays, and a player could farm that by quitting and replaying.
  const int32_t held = _temporary;
  _addDirectly = true;
  const int32_t from = _current;
  _current = coins::SaturatingAdd(from, held);
  OnWalletUpdated.Raise(WalletUpdate{from, _current});
  _temporary = 0;
  Write();
}

void WalletAPI::StoreBalance() { Write(); }

void WalletAPI::SetGameplay(LevelEvents& gameplay) {
  _gameplay = gameplay.GetNode().Ref();
  gameplay.OnPassedFinishLine.Subscribe(this, &WalletAPI::HandlePassedFinishLine);
  gameplay.OnRestartLevelRequested.Subscribe(this, &WalletAPI::HandleReset);
  gameplay.OnNextLevelRequested.Subscribe(this, &WalletAPI::HandleReset);
}

void WalletAPI::HandlePassedFinishLine(int32_t /*arrowCount*/) { _addDirectly = false; }

void WalletAPI::HandleReset() {
  _temporary = 0;
  _addDirectly = true;
}

void WalletAPI::Write() {
  if (!g_store) {
    WarnNoStoreOnce();
    return;
  }
  g_store->SetInt(PreferenceKeys::Coins, _current);
}

}  // namespace quiver
