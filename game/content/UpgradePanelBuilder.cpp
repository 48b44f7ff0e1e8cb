/*
 * Assembles the two upgrade buttons and wires them to their view. BuildUpgradePanel makes the
 * canvas, the root and the view, then calls BuildButton once per side; that stacks shadow,
 * background, price strip and texts and hands the pieces to an IdleIncrementUpgradeButton. No
 * upgrade rules live here: taps go to that component's HandleTapped.
 */
#include "game/content/UpgradePanelBuilder.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/popups/PopupParts.h"
#include "game/economy/IdleIncrementUpgradeButton.h"
#include "game/ui/IdleIncrementView.h"

namespace quiver {

using namespace popup_parts;
using namespace upgrade_panel;

namespace {

constexpr Vec4 TEXT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 LEVEL_TEXT{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Vec4 PRICE_STRIP{0.0f, 0.0f, 0.0f, 0.22f};  // darkens the button's foot under the price
constexpr Vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.30f};

// y counts from the button's centre, positive upwards; the 40 units off the width leave 20 clear
// on either side.
TextLabel& ButtonLabel(Node& button, const char* name, float y, float height, float fontSize, Vec4 color) {
  Node& node = Pinned(button, name, Vec2(0.0f, y), Vec2(BUTTON_SIZE.x - 40.0f, height));
  TextLabel& label = Label(node, "", fontSize, color);
  label.Bold = true;
  return label;
}

IdleIncrementUpgradeButton& BuildButton(Node& panel, const char* name, float x) {
  // Pinned by the bottom edge (the pivot follows the anchor).
  // A soft shadow a little below the button lifts it off the track.
  Node& shadow = panel.CreateChild(std::string(name) + "Shadow");
  // Made before the button so that it is drawn beneath it; it takes no taps, so a press on the rim
  // showing below goes on to the run.
  shadow.AddComponent<RectTransform>().PinTo(Vec2(0.5f, 0.0f), Vec2(x, BUTTON_BOTTOM - 12.0f), BUTTON_SIZE);
  Image(shadow, Picture::Panel, SHADOW).RaycastTarget = false;

  Node& node = PinnedAt(panel, name, Vec2(0.5f, 0.0f), Vec2(x, BUTTON_BOTTOM), BUTTON_SIZE);
  UiImage& background = Image(node, Picture::ButtonEnabled, Vec4(1.0f));
  UiButton& button = node.AddComponent<UiButton>();
  IdleIncrementUpgradeButton& upgrade = node.AddComponent<IdleIncrementUpgradeButton>();
  button.OnClick.Subscribe(&upgrade, &IdleIncrementUpgradeButton::HandleTapped);

  const float top = BUTTON_SIZE.y * 0.5f;
  const float priceHeight = 110.0f;
  // With a button 340 high, top is 170 and the strip's centre lands at -170 + 55 + 22 = -93,
  // leaving 22 units below the strip.
  Node& strip = Pinned(node, "PriceStrip", Vec2(0.0f, -top + priceHeight * 0.5f + 22.0f),
                       Vec2(BUTTON_SIZE.x - 44.0f, priceHeight));
  Image(strip, Picture::Panel, PRICE_STRIP).RaycastTarget = false;

  upgrade.Button = &button;
  upgrade.Title = &ButtonLabel(node, "Title", top - 72.0f, 92.0f, TITLE_SIZE, TEXT);
  upgrade.Level = &ButtonLabel(node, "Level", top - 148.0f, 64.0f, LEVEL_SIZE, LEVEL_TEXT);
  upgrade.Cost = &ButtonLabel(node, "Cost", -top + priceHeight * 0.5f + 22.0f, priceHeight - 20.0f, PRICE_SIZE, TEXT);
  // Shares the rectangle of Cost, since a button offers either a price or a video; move both
  // together.
  upgrade.RewardedAds =
      &ButtonLabel(node, "RewardedAds", -top + priceHeight * 0.5f + 22.0f, priceHeight - 20.0f, PRICE_SIZE, TEXT);
  // "FREE <sprite=0>": the video badge in the place of the coin.
  upgrade.RewardedAds->InlineSprites = {Picture::Video};
  upgrade.Images = {&background};
  upgrade.Enabled = {Picture::ButtonEnabled};
  upgrade.Disabled = {Picture::ButtonDisabled};
  return upgrade;
}

}  // namespace

IdleIncrementView& BuildUpgradePanel(Scene& scene) {
  Node& canvas = CreateHudCanvas(scene, "UpgradePanel", SORT_ORDER);
  Node& panel = PopupRoot(canvas, "Panel");
  IdleIncrementView& view = panel.AddComponent<IdleIncrementView>();
  // PopupRoot has to bring the FadeGroup, as none is added here.
  view.PopupGroup = panel.GetComponent<FadeGroup>();
  // (380 + 250) / 2 = 315: each button reaches from 125 to 505 units off the middle, inside the
  // 540 of a half screen.
  const float offset = (BUTTON_SIZE.x + BUTTON_GAP) * 0.5f;
  view.Arrow = &BuildButton(panel, "ArrowButton", -offset);
  view.Income = &BuildButton(panel, "IncomeButton", offset);
  return view;
}

}  // namespace quiver
