/*
 * Renders the wallet's balance on enabling and again on each wallet update, which also plays the
 * coin's animation. Enabling alone plays no animation.
 */
#include "game/ui/CoinCounter.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/WalletAPI.h"
#include "game/ui/NumberFit.h"

namespace quiver {

void CoinCounter::Awake() {
  // Read before any shrinking, so each Render fits from the built size and a short number after a
  // long one returns to full size.
  if (Text) _fullFontSize = Text->FontSize;
  if (!Text) {
    Log::Warning("CoinCounter on node \"", GetNode().Name(),
                 "\": no Text set, so the balance is not shown; set its Text field to the counter's label");
  }
  if (!Coin) {
    Log::Warning("CoinCounter on node \"", GetNode().Name(),
                 "\": no Coin set, so the coin icon cannot beat; set its Coin field to the icon's AnimationController");
  }
}

void CoinCounter::OnEnable() {
  WalletAPI& wallet = WalletAPI::Instance();
  Render(wallet.Coins());
  // The flag keeps one subscription at a time; a second would render and animate twice per update.
  if (!_subscribed) wallet.OnWalletUpdated.Subscribe(this, &CoinCounter::HandleWalletUpdated);
  _subscribed = true;
}

void CoinCounter::OnDisable() {
  if (_subscribed) WalletAPI::Instance().OnWalletUpdated.Unsubscribe(this, &CoinCounter::HandleWalletUpdated);
  _subscribed = false;
}

void CoinCounter::HandleWalletUpdated(WalletUpdate update) {
  Render(update.To);
  AnimateCoin();
}

void CoinCounter::Render(int32_t coins) {
  if (!Text) return;
  // With no Text at Awake the full size stays 0, so a Text set later is shown without shrinking.
  if (TextWidth > 0.0f && _fullFontSize > 0.0f) {
    ShowShrunkToFit(*Text, std::to_string(coins), TextWidth, _fullFontSize);
  } else {
    Text->SetText(std::to_string(coins));
  }
}

void CoinCounter::AnimateCoin() {
  if (Coin) Coin->Play(COIN_UPDATE_STATE);
}

}  // namespace quiver
