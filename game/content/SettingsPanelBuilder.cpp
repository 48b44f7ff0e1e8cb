#include "game/content/SettingsPanelBuilder.h"

#include <array>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/content/hud/HudLayout.h"
#include "game/content/popups/PopupParts.h"
#include "game/content/popups/PopupStyle.h"
#include "game/core/SettingsPanel.h"
#include "game/ui/TappableToggleButton.h"
#include "game/ui/ToggleController.h"

namespace quiver {

using namespace popup_parts;

namespace {

constexpr float GEAR_SIZE = 104.0f;
constexpr Vec4 GEAR_METAL{0.92f, 0.94f, 1.0f, 1.0f};
constexpr Vec2 CARD_SIZE{860.0f, 1000.0f};
constexpr Vec2 CARD_CENTRE{0.0f, 120.0f};
constexpr Vec2 SWITCH_SIZE{220.0f, 110.0f};
constexpr float KNOB_SIZE = 92.0f;
constexpr float ROW_HEIGHT = 150.0f;
constexpr float ROW_SPACING = 170.0f;
constexpr float FIRST_ROW_Y = 200.0f;  // from the card's centre
constexpr float ROW_TEXT = 64.0f;
constexpr float SWITCH_SPEED = 5.0f;  // a change takes a fifth of a second

// A gear from the atlas's discs and flat bars: a disc with eight teeth (a cross of bars and four
// square teeth on the diagonals) and a hole in the middle, over the HUD's dark pill.
void DrawGear(Node& gear) {
  Image(gear, Picture::Circle, hud::PILL_COLOR);  // takes the taps for the button
  const auto part = [&gear](const char* name, Vec2 offset, Vec2 size, Picture picture, Vec4 color) {
    Image(Pinned(gear, name, offset, size), picture, color).RaycastTarget = false;
  };
  const float r = GEAR_SIZE * 0.5f;
  part("BarAcross", Vec2(0.0f), Vec2(r * 1.5f, r * 0.34f), Picture::None, GEAR_METAL);
  part("BarUp", Vec2(0.0f), Vec2(r * 0.34f, r * 1.5f), Picture::None, GEAR_METAL);
  const float d = r * 0.46f;
  const std::array<Vec2, 4> diagonals{Vec2(d, d), Vec2(-d, d), Vec2(d, -d), Vec2(-d, -d)};
  for (const Vec2 at : diagonals) part("Tooth", at, Vec2(r * 0.3f), Picture::None, GEAR_METAL);
  part("Wheel", Vec2(0.0f), Vec2(r * 1.16f), Picture::Circle, GEAR_METAL);
  part("Hole", Vec2(0.0f), Vec2(r * 0.5f), Picture::Circle, Vec4(0.10f, 0.12f, 0.24f, 1.0f));
}

ToggleController& SwitchRow(Node& card, const char* name, const char* text, float y) {
  Node& row = Pinned(card, name, Vec2(0.0f, y), Vec2(CARD_SIZE.x - 120.0f, ROW_HEIGHT));
  Node& label = Stretched(row, "Label", {0.0f, SWITCH_SIZE.x + 40.0f, 0.0f, 0.0f});
  TextLabel& caption = Label(label, text, ROW_TEXT, popup_style::TEXT);
  caption.Align = TextAlign::Left;
  caption.Bold = true;

  Node& area = PinnedAt(row, "Switch", Vec2(1.0f, 0.5f), Vec2(0.0f), SWITCH_SIZE);
  UiImage& background = Image(area, Picture::ToggleOff, Vec4(1.0f));
  Node& knob = Pinned(area, "Knob", Vec2(0.0f), Vec2(KNOB_SIZE));
  Image(knob, Picture::Knob, Vec4(1.0f));
  knob.AddComponent<TappableToggleButton>();

  ToggleController& toggle = area.AddComponent<ToggleController>();
  toggle.toggle = area.GetComponent<RectTransform>();
  toggle.toggleBgImage = &background;
  toggle.handle = knob.GetComponent<RectTransform>();
  toggle.speed = SWITCH_SPEED;
  area.AddComponent<UiButton>().OnClick.Subscribe(&toggle, &ToggleController::Switching);
  toggle.SetupToggle();
  return toggle;
}

}  // namespace

SettingsPanel& BuildSettingsPanel(Scene& scene, LevelLoader& loader) {
  Node& canvas = scene.CreateNode("Settings");
  canvas.AddComponent<UiCanvas>().SortOrder = SETTINGS_SORT_ORDER;
  SettingsPanel& settings = canvas.AddComponent<SettingsPanel>();
  settings.LevelLoader = &loader;

  // Below the coin balance at the right, clear of the level bar and of the testers' hidden corner.
  Node& gearCanvas = scene.CreateNode("SettingsGear");
  gearCanvas.AddComponent<UiCanvas>().SortOrder = SETTINGS_GEAR_SORT_ORDER;
  Node& safe = Stretched(gearCanvas, "SafeArea");
  safe.AddComponent<SafeAreaFitter>();
  Node& gear =
      PinnedAt(safe, "Gear", Vec2(1.0f, 1.0f), Vec2(-hud::EDGE_MARGIN, -hud::TOP_BAR_CLEARANCE), Vec2(GEAR_SIZE));
  DrawGear(gear);
  gear.AddComponent<UiButton>().OnClick.Subscribe(&settings, &SettingsPanel::Open);
  gear.SetActive(false);  // shown while a level waits for its start
  settings.Gear = &gear;

  Node& panel = Stretched(canvas, "Panel");
  settings.Group = &panel.AddComponent<FadeGroup>(0.0f, false, false);
  Backdrop(panel).AddComponent<UiButton>().OnClick.Subscribe(&settings, &SettingsPanel::Close);

  // The card is the backdrop's sibling: a tap on the card is swallowed, it does not close.
  Node& card = Pinned(panel, "Card", CARD_CENTRE, CARD_SIZE);
  Image(card, Picture::Panel, popup_style::CARD);
  Node& title = Pinned(card, "Title", Vec2(0.0f, CARD_SIZE.y * 0.5f - popup_style::TITLE_FROM_CARD_TOP),
                       Vec2(CARD_SIZE.x - 80.0f, 130.0f));
  Label(title, "Settings", popup_style::TITLE_SIZE, popup_style::TITLE).Bold = true;

  // Rows a whole number of units apart, so every switch is drawn on the same pixels.
  settings.SoundSwitch = &SwitchRow(card, "SoundRow", "Sound", FIRST_ROW_Y);
  settings.MusicSwitch = &SwitchRow(card, "MusicRow", "Music", FIRST_ROW_Y - ROW_SPACING);
  settings.VibrationSwitch = &SwitchRow(card, "VibrationRow", "Vibration", FIRST_ROW_Y - ROW_SPACING * 2.0f);

  Node& done = Pinned(card, "Done", Vec2(0.0f, -CARD_SIZE.y * 0.5f + 140.0f), popup_style::SECOND_BUTTON_SIZE);
  Image(done, Picture::ButtonEnabled, Vec4(1.0f));
  done.AddComponent<UiButton>().OnClick.Subscribe(&settings, &SettingsPanel::Close);
  Node& doneText = Stretched(done, "Label");
  Label(doneText, "Done", popup_style::SECOND_BUTTON_TEXT, popup_style::TEXT).Bold = true;
  return settings;
}

}  // namespace quiver
