/*
 * Puts together the popup shown when a level is lost and links its parts. The popup's tree is
 * built hidden, from its root down to the card and the retry button, whose click calls the
 * renderer's Hide. A separate node beside the popup carries the component that sets the title's
 * text, so the title label has to exist before that component is linked to it.
 */
#include "game/content/popups/LosePopupBuilder.h"

#include "engine/scene/Node.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Gameplay.h"
#include "game/content/popups/PopupParts.h"
#include "game/content/popups/PopupStyle.h"
#include "game/ui/FailReasonTitle.h"
#include "game/ui/LosePopupRenderer.h"

namespace quiver {

using namespace popup_parts;
namespace style = popup_style;

LosePopupRenderer& BuildLosePopup(Node& canvas, Gameplay* flow) {
  Node& popup = PopupRoot(canvas, "LosePopup");
  LosePopupRenderer& lose = popup.AddComponent<LosePopupRenderer>();
  // The group was added by PopupRoot; building the root any other way would leave nothing here for
  // the renderer to fade.
  lose.PopupGroup = popup.GetComponent<FadeGroup>();

  Backdrop(popup);
  Node& card = Pinned(popup, "Card", style::CARD_CENTRE, style::CARD_SIZE);
  Image(card, Picture::Panel, style::CARD_LOST);

  // Offsets inside the card run from its centre, so half its height is its upper edge and the
  // title is measured down from there.
  const float top = style::CARD_SIZE.y * 0.5f;
  Node& titleNode = Pinned(card, "Title", Vec2(0.0f, top - style::TITLE_FROM_CARD_TOP), Vec2(860.0f, 130.0f));
  TextLabel& title = Label(titleNode, std::string(FailReasonTitle::DEFAULT_TEXT), style::TITLE_SIZE, style::TEXT);

  Node& disc = Pinned(card, "Disc", Vec2(0.0f, 110.0f), Vec2(300.0f));
  Image(disc, Picture::Circle, style::LOST_BADGE).RaycastTarget = false;
  Node& cross = Stretched(disc, "Cross");
  Label(cross, "\u00D7", 230.0f, style::TEXT);

  Node& cheer = Pinned(card, "Cheer", Vec2(0.0f, -150.0f), Vec2(860.0f, 70.0f));
  Label(cheer, "So close! Give it another go", style::SUBTITLE_SIZE, style::SOFT_TEXT);

  Node& retry = Pinned(popup, "RetryButton", style::MAIN_BUTTON_CENTRE, style::MAIN_BUTTON_SIZE);
  Image(retry, Picture::ButtonEnabled, Vec4(1.0f));
  // Hide is named through SimplePopupRenderer, so the subscriber is passed as that base too, and
  // the object and the method agree in type.
  SimplePopupRenderer& shared = lose;
  retry.AddComponent<UiButton>().OnClick.Subscribe(&shared, &SimplePopupRenderer::Hide);
  Node& retryText = Stretched(retry, "Text");
  Label(retryText, "TRY AGAIN", style::MAIN_BUTTON_TEXT, style::TEXT);

  // Outside the popup: it must hear the failure while the popup is still inactive.
  Node& watcher = canvas.CreateChild("LoseTitle");
  FailReasonTitle& reason = watcher.AddComponent<FailReasonTitle>();
  reason.Title = &title;
  reason.Flow = flow;
  return lose;
}

}  // namespace quiver
