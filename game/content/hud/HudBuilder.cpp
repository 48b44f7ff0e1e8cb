#include "game/content/hud/HudBuilder.h"

#include "engine/anim/AnimationClips.h"
#include "engine/anim/AnimationController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/content/hud/HudLayout.h"
#include "game/content/popups/PopupParts.h"
#include "game/ui/ArrowCountView.h"
#include "game/look/BonusMultiplierReadout.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/LevelBarView.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/TapDetector.h"

namespace quiver {
namespace {

using popup_parts::PinnedAt;
using popup_parts::Stretched;

// A node filling the safe area: the notch and the home bar stay clear.
Node& SafeArea(Node& canvas) {
  Node& node = Stretched(canvas, "SafeArea");
  node.AddComponent<SafeAreaFitter>();
  return node;
}

// The dark rounded backdrop of a number. It does not take taps, so presses go through to the run.
UiImage& Pill(Node& node) {
  UiImage& image = node.AddComponent<UiImage>(Picture::Panel, hud::PILL_COLOR);
  image.RaycastTarget = false;
  return image;
}

TextLabel& Number(Node& node, float fontSize, TextAlign align) {
  TextLabel& label = node.AddComponent<TextLabel>("", fontSize);
  label.Color = hud::TEXT_COLOR;
  label.Align = align;
  label.Bold = true;
  return label;
}

}  // namespace

Node& CreateHudCanvas(Scene& scene, const char* name, int sortOrder) {
  Node& node = scene.CreateNode(name);
  node.AddComponent<UiCanvas>().SortOrder = sortOrder;
  return node;
}

LevelHud BuildLevelHud(Node& canvas, const LevelHudOptions& options) {
  LevelHud hud;

  // The count rides over the swarm, so it sits on the canvas itself; its anchor keeps it inside the
  // safe area, below the top row and above the banner strip. Until a camera shows the swarm it
  // waits in the lower middle, where the swarm stands at the start.
  Node& count = canvas.CreateChild("ArrowCount");
  RectTransform& countRect = count.AddComponent<RectTransform>();
  countRect.PinTo(Vec2(0.5f, 0.38f), Vec2(0.0f), hud::ARROW_COUNT_SIZE);
  countRect.Pivot = Vec2(0.5f);  // the anchor puts the pill's centre over the swarm
  UiImage& backdrop = Pill(count);
  Node& countText = Stretched(count, "Label");
  ArrowCountView& view = count.AddComponent<ArrowCountView>();
  view.Background = &backdrop;
  view.Label = &Number(countText, hud::COUNT_FONT_SIZE, TextAlign::Center);
  view.PillPadding = hud::ARROW_COUNT_PADDING;
  view.PopScale = hud::ARROW_COUNT_POP;
  ScreenAnchor& anchor = count.AddComponent<ScreenAnchor>();
  anchor.WorldOffset = hud::ARROW_COUNT_WORLD_OFFSET;
  anchor.ScreenOffset = hud::ARROW_COUNT_SCREEN_OFFSET;
  anchor.Margins = {hud::EDGE_MARGIN, hud::EDGE_MARGIN, hud::BANNER_STRIP_HEIGHT + hud::EDGE_MARGIN,
                    hud::TOP_BAR_CLEARANCE};
  hud.ArrowCount = &view;

  Node& safe = SafeArea(canvas);
  Node& bar = PinnedAt(safe, "LevelBar", Vec2(0.5f, 1.0f), Vec2(0.0f, -hud::EDGE_MARGIN), hud::LEVEL_BAR_SIZE);
  UiImage& barBackdrop = Pill(bar);
  Node& barText = Stretched(bar, "Label");
  LevelBarView& levelBar = bar.AddComponent<LevelBarView>();
  levelBar.Label = &Number(barText, hud::LEVEL_FONT_SIZE, TextAlign::Center);
  hud.LevelBar = &levelBar;

  Node& progress =
      PinnedAt(safe, "LevelProgress", Vec2(0.5f, 1.0f),
               Vec2(0.0f, -hud::EDGE_MARGIN - hud::TOP_BAR_HEIGHT - hud::PROGRESS_BAR_GAP), hud::PROGRESS_BAR_SIZE);
  Pill(progress);
  Node& fill = progress.CreateChild("Fill");
  RectTransform& fillRect = fill.AddComponent<RectTransform>();
  fillRect.AnchorMin = Vec2(0.0f, 0.0f);
  fillRect.AnchorMax = Vec2(0.0f, 1.0f);
  fillRect.Pivot = Vec2(0.0f, 0.5f);
  fillRect.SizeDelta = Vec2(0.0f);
  fill.AddComponent<UiImage>(Picture::Panel, hud::PROGRESS_FILL_COLOR).RaycastTarget = false;
  LevelProgressBar& progressBar = progress.AddComponent<LevelProgressBar>();
  progressBar.Fill = &fillRect;
  progressBar.FullWidth = hud::PROGRESS_BAR_SIZE.x;
  hud.Progress = &progressBar;

  Node& bonus = PinnedAt(safe, "BonusReadout", Vec2(0.5f, 1.0f), Vec2(0.0f, -hud::TOP_BAR_CLEARANCE - 20.0f),
                         hud::BONUS_READOUT_SIZE);
  Pill(bonus);
  Node& caption = Stretched(bonus, "Caption", {0.0f, 0.0f, hud::BONUS_READOUT_SIZE.y * 0.58f, 8.0f});
  TextLabel& captionText = caption.AddComponent<TextLabel>("Bonus", hud::BONUS_CAPTION_SIZE);
  captionText.Color = hud::TEXT_COLOR;
  captionText.Bold = false;
  Node& value = Stretched(bonus, "Value", {0.0f, 0.0f, 10.0f, hud::BONUS_READOUT_SIZE.y * 0.36f});
  TextLabel& valueText = Number(value, hud::BONUS_VALUE_SIZE, TextAlign::Center);
  valueText.Color = hud::PROGRESS_FILL_COLOR;
  BonusMultiplierReadout& readout = canvas.AddComponent<BonusMultiplierReadout>();
  readout.Panel = &bonus;
  readout.Value = &valueText;
  hud.Bonus = &readout;

  if (options.OfferLevelSkip) {
    barBackdrop.RaycastTarget = true;  // the bar itself takes the press
    TapDetector& skip = bar.AddComponent<TapDetector>();
    skip.OnTapped.Subscribe(&levelBar, &LevelBarView::HandleTapped);
    hud.LevelSkip = &skip;
  }
  return hud;
}

MainHud BuildMainHud(Node& canvas) {
  MainHud hud;
  Node& safe = SafeArea(canvas);

  // Built inactive: the counter reads the wallet as soon as it is enabled, which for a node made
  // outside a scene build is at once, before its fields are set.
  Node& counter = safe.CreateChild("CoinCounter");
  counter.SetActive(false);
  counter.AddComponent<RectTransform>().PinTo(Vec2(1.0f, 1.0f), Vec2(-hud::EDGE_MARGIN, -hud::EDGE_MARGIN),
                                              hud::COIN_COUNTER_SIZE);
  Pill(counter);

  // The icon at the left end of the pill, beating once on every change of the balance.
  const float iconInset = (hud::TOP_BAR_HEIGHT - hud::COIN_ICON_SIZE) * 0.5f;
  Node& icon = counter.CreateChild("Coin");
  RectTransform& iconRect = icon.AddComponent<RectTransform>();
  iconRect.PinTo(Vec2(0.0f, 0.5f), Vec2(iconInset, 0.0f), Vec2(hud::COIN_ICON_SIZE));
  icon.AddComponent<UiImage>(Picture::Coin).RaycastTarget = false;
  AnimationController& beat = icon.AddComponent<AnimationController>();
  beat.AddState(CoinCounter::COIN_UPDATE_STATE, AnimationClips::Pulse());

  // The balance, right of the icon, reading from the left so it grows towards the pill's end.
  const float textLeft = iconInset * 2.0f + hud::COIN_ICON_SIZE;
  Node& text = Stretched(counter, "Text", {textLeft, hud::COINS_TEXT_RIGHT_INSET, 0.0f, 0.0f});

  CoinCounter& coins = counter.AddComponent<CoinCounter>();
  coins.Coin = &beat;
  coins.Text = &Number(text, hud::COINS_FONT_SIZE, TextAlign::Left);
  coins.TextWidth = hud::COIN_COUNTER_SIZE.x - textLeft - hud::COINS_TEXT_RIGHT_INSET;
  hud.Coins = &coins;
  counter.SetActive(true);
  return hud;
}

}  // namespace quiver
