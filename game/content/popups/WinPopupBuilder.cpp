/*
 * Assembles the won popup as a tree of nodes and wires it to one WinPopupRenderer on its root.
 * BuildWinPopup makes the root and the renderer first, since the three helpers hang their nodes
 * under that root and store pointers to labels, buttons and groups in that renderer. Sibling order
 * matters: later children draw over earlier ones, so the backdrop comes first and the flying coins
 * come last.
 */
#include "game/content/popups/WinPopupBuilder.h"

#include "engine/particles/ParticleEffect.h"
#include "game/content/effects/ParticlePresets.h"
#include "engine/scene/Node.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/popups/PopupParts.h"
#include "game/content/popups/PopupStyle.h"
#include "game/ui/WinPopupRenderer.h"

namespace quiver {

using namespace popup_parts;
namespace style = popup_style;

namespace {

void BuildCard(Node& popup, WinPopupRenderer& win) {
  Node& card = Pinned(popup, "Card", style::CARD_CENTRE, style::CARD_SIZE);
  Image(card, Picture::Panel, style::CARD);

  // Offsets count from the card's centre, so its top edge is at 1200 * 0.5 = 600. The title then
  // sits at 600 - 120 = 480 and the subtitle at 600 - 230 = 370.
  const float top = style::CARD_SIZE.y * 0.5f;
  Node& title = Pinned(card, "Title", Vec2(0.0f, top - style::TITLE_FROM_CARD_TOP), Vec2(860.0f, 130.0f));
  Label(title, "Level complete", style::TITLE_SIZE, style::TITLE);

  Node& subtitle = Pinned(card, "Subtitle", Vec2(0.0f, top - style::SUBTITLE_FROM_CARD_TOP), Vec2(860.0f, 70.0f));
  Label(subtitle, "Your reward", style::SUBTITLE_SIZE, style::SOFT_TEXT);

  // A big coin with the multiplier on a disc at its shoulder: what the claim multiplies.
  Node& coin = Pinned(card, "Coin", Vec2(-40.0f, 90.0f), Vec2(320.0f));
  Image(coin, Picture::Coin, Vec4(1.0f)).RaycastTarget = false;
  Node& hint = Pinned(card, "Hint", Vec2(0.0f, -170.0f), Vec2(860.0f, 60.0f));
  Label(hint, "Watch a short video to multiply", style::HINT_SIZE, style::SOFT_TEXT);
  // Made after the coin so that it draws over it. The coin spans x -200 to 120 and y -70 to 250,
  // the badge x 40 to 260 and y 100 to 320, so they overlap at the coin's upper right.
  Node& badge = Pinned(card, "MultiplierBadge", Vec2(150.0f, 210.0f), Vec2(220.0f));
  Image(badge, Picture::Circle, style::BADGE).RaycastTarget = false;
  Node& multiplier = Stretched(badge, "Multiplier");
  win.MultiplierLabel = &Label(multiplier, "X3", 100.0f, style::TEXT);
}

void BuildClaimButton(Node& popup, WinPopupRenderer& win) {
  // A child of the popup, not of the card, so its centre is in canvas units. It covers y -415 to
  // -165, inside the card's foot, which ends at 130 - 600 = -470.
  Node& claim = Pinned(popup, "ClaimButton", style::MAIN_BUTTON_CENTRE, style::MAIN_BUTTON_SIZE);
  Image(claim, Picture::ButtonEnabled, Vec4(1.0f));
  UiButton& button = claim.AddComponent<UiButton>();
  button.OnClick.Subscribe(&win, &WinPopupRenderer::HandleAcceptTapped);
  win.AcceptButton = &button;

  Node& amount = Pinned(claim, "Amount", Vec2(0.0f, 30.0f), Vec2(740.0f, 130.0f));
  // The text is a starting value; the renderer reaches the label through this pointer.
  win.AcceptAmount = &Label(amount, "0<sprite=0>", style::MAIN_BUTTON_TEXT, style::TEXT);
  Node& caption = Pinned(claim, "Caption", Vec2(0.0f, -72.0f), Vec2(740.0f, 60.0f));
  Label(caption, "Claim with video", style::MAIN_BUTTON_CAPTION, Vec4(0.93f, 1.0f, 0.90f, 1.0f));
}

void BuildRejectButton(Node& popup, WinPopupRenderer& win) {
  Node& reject = Pinned(popup, "RejectButton", style::SECOND_BUTTON_CENTRE, style::SECOND_BUTTON_SIZE);
  Image(reject, Picture::Panel, style::QUIET_BUTTON);
  // The button has a fade group of its own, so the renderer can handle it apart from the rest of
  // the popup.
  win.RejectButtonGroup = &reject.AddComponent<FadeGroup>(0.0f, false, false);
  reject.AddComponent<UiButton>().OnClick.Subscribe(&win, &WinPopupRenderer::HandleRejectTapped);

  Node& amount = Stretched(reject, "Amount");
  win.RejectAmount = &Label(amount, "NEXT", style::SECOND_BUTTON_TEXT, style::TEXT);
}

}  // namespace

WinPopupRenderer& BuildWinPopup(Node& canvas, Node* coinTarget) {
  Node& popup = PopupRoot(canvas, "WinPopup");
  WinPopupRenderer& win = popup.AddComponent<WinPopupRenderer>();
  // PopupRoot has already put the fade group on this node, so it is looked up here and not added a
  // second time.
  win.PopupGroup = popup.GetComponent<FadeGroup>();

  Backdrop(popup);
  Node& confetti = popup.CreateChild("Confetti");
  ParticleEffect& fx = confetti.AddComponent<ParticleEffect>();
  fx.Burst = ParticlePresets::Confetti();
  win.FxConfetti = &fx;

  BuildCard(popup, win);
  BuildClaimButton(popup, win);
  BuildRejectButton(popup, win);

  // Last, so the coins draw over everything else of the popup.
  win.FlyingCoinsAccept = &CoinBurst(popup, "CoinsAccept", style::MAIN_BUTTON_CENTRE);
  // Both bursts are children of the popup, so the button centres serve unchanged as their offsets.
  win.FlyingCoinsReject = &CoinBurst(popup, "CoinsReject", style::SECOND_BUTTON_CENTRE);
  Node& ownTarget = Pinned(popup, "CoinTarget", style::DEFAULT_COIN_TARGET, Vec2(style::FLYING_COIN_SIZE));
  // The popup's own target is built even when the caller gives one, and then stays unused.
  win.FlyingCoinTarget = coinTarget ? coinTarget : &ownTarget;
  return win;
}

}  // namespace quiver
