#pragma once
// CoinCounter: the coin balance on the heads-up display, with a short beat of the coin icon each
// time the balance changes. It follows the wallet only while enabled: a change while it is disabled
// is not shown, and the next enabling shows the balance as it then stands. It depends on the
// wallet alone, so it can live in "Main" for the whole run; it unsubscribes when disabled (and so
// before it is destroyed), since the wallet outlives every scene.
//
// Steps:
//   Awake()      warns about a missing Text or Coin (the counter still works without them)
//   OnEnable()   Render(the wallet's balance); subscribes HandleWalletUpdated to OnWalletUpdated
//   OnDisable()  unsubscribes it

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/economy/WalletUpdate.h"

namespace quiver {

class AnimationController;
class TextLabel;

class CoinCounter : public Component {
 public:
  static constexpr const char* COIN_UPDATE_STATE = "CoinUpdate";

  // -- set when the scene is built --
  AnimationController* Coin = nullptr;  // the coin icon's animation; must have a "CoinUpdate" state
  TextLabel* Text = nullptr;            // the balance, in plain decimal
  // The width the balance may take (reference units): a longer number is set smaller, from Text's
  // own font size down, so every balance fits. 0: never shrunk.
  float TextWidth = 0.0f;

  // -- steps --
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // -- handlers and operations --
  void HandleWalletUpdated(WalletUpdate update);  // shows update.To, then AnimateCoin()
  void Render(int32_t coins);                     // Text = coins
  void AnimateCoin();                             // plays "CoinUpdate" on Coin

 private:
  bool _subscribed = false;
  float _fullFontSize = 0.0f;  // Text's font size as built
};

}  // namespace quiver
