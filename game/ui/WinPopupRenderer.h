#pragma once
// WinPopupRenderer: the popup of a won level. It shows the coins held back during the level end
// and offers two ways on: the claim control (the coins times "LevelEndMultiplier", for a rewarded
// video) and, after "DelayNoThanks" seconds, the decline control (the plain coins, or "NEXT" when
// there are none). Confetti plays as it opens; coin pictures fly to FlyingCoinTarget on a payout.
//
// The level flow calls Render(onAccepted, onRejected, onClosed) and, after a paid video,
// FlyRewardedCoins(onArrived). It never hides this popup: it goes with the level scene.
//
// Taps: the scene binds the claim control to HandleAcceptTapped and the decline control to
// HandleRejectTapped. The first tap on either leaves the whole popup dead to taps (it still
// swallows them), so only one of onAccepted and onRejected ever comes, once per Render.
//
// Whether the claim control takes taps is settled once, in Render: always when there are no coins,
// otherwise only if a rewarded video is ready at that moment (a video that becomes ready later does
// not wake it; the player takes the decline control instead).

#include <cstdint>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/tween/TweenHandle.h"
#include "game/ui/SimplePopupRenderer.h"

namespace quiver {

class FadeGroup;
class FlyingCoins;
class Node;
class ParticleEffect;
class TextLabel;
class UiButton;

class WinPopupRenderer : public SimplePopupRenderer {
 public:
  static constexpr const char* MULTIPLIER_FORMAT = "X{0}";
  static constexpr const char* NEXT_TEXT = "NEXT";
  static constexpr const char* INLINE_COIN = "<sprite=0>";
  // Where the confetti bursts, from the camera that shows the level: ahead and a little above.
  static constexpr float CONFETTI_AHEAD = 6.0f;
  static constexpr float CONFETTI_ABOVE = 2.5f;

  // -- scene data --
  FlyingCoins* FlyingCoinsAccept = nullptr;
  FlyingCoins* FlyingCoinsReject = nullptr;
  UiButton* AcceptButton = nullptr;
  FadeGroup* RejectButtonGroup = nullptr;
  TextLabel* MultiplierLabel = nullptr;
  TextLabel* AcceptAmount = nullptr;
  TextLabel* RejectAmount = nullptr;
  Node* FlyingCoinTarget = nullptr;
  ParticleEffect* FxConfetti = nullptr;
  // Asked in Render whether a rewarded video is ready: the advertising facade, unless a test or a
  // tool puts its own question here.
  Callback<bool()> IsRewardedReady;

  WinPopupRenderer();

  // -- the level flow --
  void Render(Callback<void()> onAccepted, Callback<void()> onRejected, Callback<void()> onClosed);
  void FlyRewardedCoins(Callback<void()> onCoinsReachedTarget);

  // -- the controls (bound in the scene) --
  void HandleAcceptTapped();
  void HandleRejectTapped();
  void HideRejectButton();
  void ShowRejectButton();

  // -- the claim and decline callbacks: Render replaces them with the ones it is given --
  SubscriptionId SubscribeAccepted(Event<>::Handler handler) { return _onAccepted.Subscribe(std::move(handler)); }
  void UnsubscribeAccepted(SubscriptionId id) { _onAccepted.Unsubscribe(id); }
  SubscriptionId SubscribeRejected(Event<>::Handler handler) { return _onRejected.Subscribe(std::move(handler)); }
  void UnsubscribeRejected(SubscriptionId id) { _onRejected.Unsubscribe(id); }

  // Formats "{0}<sprite=0>": a plain decimal number followed by the inline coin.
  [[nodiscard]] static std::string CoinText(int32_t coins);

  // -- steps --
  void Awake() override;  // the shared hidden start; then finds the camera the confetti shows in

 private:
  static void Replace(Event<>& event, Event<>::Handler handler);
  [[nodiscard]] bool Answer();  // false when the popup has already answered a tap since Render
  void PlaceConfetti();
  [[nodiscard]] Vec3 TargetPosition() const;

  Event<> _onAccepted;
  Event<> _onRejected;
  NodeRef _camera;
  TweenHandle _showReject;
  bool _answered = false;
};

}  // namespace quiver
