/*
 * Fills in the popup of a won level and carries its one answer back to the level flow. Render
 * resets what an earlier showing left, stores the flow's callbacks, writes the amounts, settles
 * the claim control and schedules the decline control, then lets the base class show the popup. A
 * tap has to pass Answer before its stored event is raised, either at once or when the flying
 * coins arrive. The flight for a claim is separate: the flow starts it through FlyRewardedCoins.
 */
#include "game/ui/WinPopupRenderer.h"

#include <string>
#include <utility>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/base/CoinArithmetic.h"
#include "game/economy/WalletAPI.h"
#include "game/services/AdsAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/ui/FlyingCoins.h"

namespace quiver {

WinPopupRenderer::WinPopupRenderer() : IsRewardedReady([] { return AdsAPI::IsRewardedAvailable(); }) {
  _onAccepted.Subscribe([] {});
  _onRejected.Subscribe([] {});
}

std::string WinPopupRenderer::CoinText(int32_t coins) { return std::to_string(coins) + INLINE_COIN; }

void WinPopupRenderer::Awake() {
  SimplePopupRenderer::Awake();
  // The popup shows for the camera that shows the level: its confetti bursts in front of it.
  if (auto* brain = GetWorld().FindObjectOfType<CameraBrain>()) _camera = brain->GetNode().Ref();
}

void WinPopupRenderer::Render(Callback<void()> onAccepted, Callback<void()> onRejected, Callback<void()> onClosed) {
  // An earlier Render may have left the decline control showing; it comes back when the delayed
  // call below fires.
  HideRejectButton();
  // Handlers added through SubscribeAccepted or SubscribeRejected before this call are dropped as
  // well, so subscribe after Render.
  Replace(_onAccepted, std::move(onAccepted));
  Replace(_onRejected, std::move(onRejected));
  _answered = false;

  const int32_t multiplier = RemoteConfigAPI::LEVEL_END_MULTIPLIER();
  const int32_t coins = WalletAPI::Instance().TemporaryCoins();
  if (MultiplierLabel) {
    std::string text = MULTIPLIER_FORMAT;
    // MULTIPLIER_FORMAT must keep its {0}: without it find returns npos and replace throws. A
    // multiplier of 3 gives "X3".
    text.replace(text.find("{0}"), 3, std::to_string(multiplier));
    MultiplierLabel->SetText(std::move(text));
  }
  // With 50 coins and a multiplier of 3 the claim reads "150<sprite=0>" and the decline
  // "50<sprite=0>"; with 0 coins the decline reads "NEXT".
  if (AcceptAmount) AcceptAmount->SetText(CoinText(coins::SaturatingMultiply(coins, multiplier)));
  if (RejectAmount) RejectAmount->SetText(coins <= 0 ? std::string(NEXT_TEXT) : CoinText(coins));

  // Settled now and never again: a video that becomes ready later does not wake the claim.
  const bool claimTakesTaps = coins == 0 || (IsRewardedReady && IsRewardedReady());
  if (AcceptButton) {
    AcceptButton->Interactable = claimTakesTaps;
    if (auto* look = AcceptButton->GetNode().GetComponent<UiImage>()) {
      look->SetPicture(claimTakesTaps ? Picture::ButtonEnabled : Picture::ButtonDisabled);
    }
  }

  // A second Render starts the wait afresh; a delay left from the first would reveal the decline
  // control too early.
  _showReject.Kill();
  _showReject = Tween::DelayedCall(GetNode(), RemoteConfigAPI::DELAY_NO_THANKS(), [this] { ShowRejectButton(); });

  if (FxConfetti) {
    PlaceConfetti();
    FxConfetti->Play();  // bursts once the popup's node is active, in this frame
  }
  SimplePopupRenderer::Render(std::move(onClosed));
}

void WinPopupRenderer::HideRejectButton() {
  if (!RejectButtonGroup) return;
  // Alpha only makes the control invisible, so both input flags are switched along with it.
  RejectButtonGroup->Alpha = 0.0f;
  RejectButtonGroup->Interactable = false;
  RejectButtonGroup->BlocksRaycasts = false;
}

void WinPopupRenderer::ShowRejectButton() {
  if (!RejectButtonGroup) return;
  RejectButtonGroup->Alpha = 1.0f;
  RejectButtonGroup->Interactable = true;
  RejectButtonGroup->BlocksRaycasts = true;
}

void WinPopupRenderer::HandleAcceptTapped() {
  if (!Answer()) return;
  _onAccepted.Raise();
}

void WinPopupRenderer::HandleRejectTapped() {
  if (!Answer()) return;
  // The coins are read again at the tap. With none to pay, or no effect to fly them, the answer
  // goes out at once; otherwise it waits for the flight, and the popup must still exist when that
  // ends.
  if (WalletAPI::Instance().TemporaryCoins() <= 0 || !FlyingCoinsReject) {
    _onRejected.Raise();
    return;
  }
  FlyingCoinsReject->FlyTo(TargetPosition(), [this] { _onRejected.Raise(); });
}

void WinPopupRenderer::FlyRewardedCoins(Callback<void()> onCoinsReachedTarget) {
  if (!FlyingCoinsAccept) {
    Log::Warning("WinPopupRenderer on node \"", GetNode().Name(),
                 "\": no FlyingCoinsAccept, so no coins fly and the payout follows at once; set the field");
    // The callback runs even without a flight, so a flow that waits for the coins still moves on.
    if (onCoinsReachedTarget) onCoinsReachedTarget();
    return;
  }
  FlyingCoinsAccept->FlyTo(TargetPosition(), std::move(onCoinsReachedTarget));
}

bool WinPopupRenderer::Answer() {
  SetUninteractable();
  // The controls stop taking taps above; this also stops a second call in the same frame.
  if (_answered) return false;
  // Stays set until the next Render clears it.
  _answered = true;
  return true;
}

void WinPopupRenderer::Replace(Event<>& event, Event<>::Handler handler) {
  event.Clear();
  // An empty callback becomes one that does nothing, so the event is never given an empty handler.
  if (!handler) handler = [] {};
  event.Subscribe(std::move(handler));
}

void WinPopupRenderer::PlaceConfetti() {
  Node* camera = GetWorld().Resolve(_camera);
  if (!camera) {
    // Covers a camera that was absent in Awake or is gone since; the one found here is used for
    // this burst and not stored.
    if (auto* brain = GetWorld().FindObjectOfType<CameraBrain>()) camera = &brain->GetNode();
  }
  if (!camera) return;  // no camera shows the level: the confetti bursts where the scene put it
  const Quat facing = camera->Rotation();
  // The offset turns with the camera, so ahead and above are the camera's own directions. An
  // unrotated camera at (0, 10, 0) puts the burst at (0, 12.5, 6).
  FxConfetti->GetNode().SetPositionAndRotation(camera->Position() + facing * Vec3(0.0f, CONFETTI_ABOVE, CONFETTI_AHEAD),
                                               facing);
}

Vec3 WinPopupRenderer::TargetPosition() const {
  if (FlyingCoinTarget) return FlyingCoinTarget->Position();
  Log::Warning("WinPopupRenderer on node \"", GetNode().Name(),
               "\": no FlyingCoinTarget, so the coins fly to the popup's centre; set the field");
  return GetNode().Position();
}

}  // namespace quiver
