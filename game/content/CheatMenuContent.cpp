/*
 * Assembles the cheat menu's node tree and wires its presses to one CheatMenuManager.
 * BuildCheatMenu creates the manager first, because the hidden corner, the panel's buttons and the
 * level list all subscribe to it or fill its fields. The small helpers above it turn a centre, a
 * size and a tint into cards and buttons. Panel and level list start inactive, and the returned
 * CheatMenu points at the controls that were made.
 */
#include "game/content/CheatMenuContent.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/content/popups/PopupParts.h"
#include "game/content/popups/PopupStyle.h"
#include "game/core/CheatMenuButtonLevel.h"
#include "game/core/CheatMenuManager.h"
#include "game/ui/TapDetector.h"

namespace quiver {

using namespace popup_parts;
using namespace cheat_menu;
namespace style = popup_style;

namespace {

// Zero alpha keeps the corner unseen while its image still gives the press something to hit.
constexpr Vec4 INVISIBLE{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Vec4 ACTION{0.35f, 0.55f, 1.0f, 1.0f};           // the blue of a harmless action
constexpr Vec4 DANGER{0.95f, 0.30f, 0.30f, 1.0f};          // wipes progress
constexpr Vec4 LIST_BACKDROP{0.02f, 0.03f, 0.08f, 0.90f};  // hides the panel underneath

// Returns the button with nothing subscribed; the caller connects OnClick. The caption stretches
// over the whole button, so it follows whatever size is passed.
UiButton& Button(Node& parent, const char* name, const char* text, Vec2 centre, Vec2 size, Vec4 tint, float fontSize) {
  Node& node = Pinned(parent, name, centre, size);
  Image(node, Picture::Panel, tint);
  Node& caption = Stretched(node, "Label");
  Label(caption, text, fontSize, style::TEXT).Bold = true;
  return node.AddComponent<UiButton>();
}

// The card the controls stand on, and its title near its top.
void Card(Node& panel, Vec2 centre, Vec2 size, Vec4 color, const char* title) {
  Node& card = Pinned(panel, "Card", centre, size);
  Image(card, Picture::Panel, color);
  // The title is a sibling of the card, so its position is worked out in the panel's coordinates:
  // for the cheat panel 40 + 690 - 100 = 630, and 80 units narrower than the card.
  Node& heading =
      Pinned(panel, "Title", Vec2(centre.x, centre.y + size.y * 0.5f - 100.0f), Vec2(size.x - 80.0f, 120.0f));
  Label(heading, title, TITLE_SIZE, style::TITLE).Bold = true;
}

// One level button: the template of the list and every copy of it.
void BuildLevelButton(Node& root) {
  // Placed at the centre for now; whoever builds a button has to move it to its own cell.
  root.AddComponent<RectTransform>().PinTo(Vec2(0.5f), Vec2(0.0f), LEVEL_BUTTON_SIZE);
  Image(root, Picture::Panel, ACTION);
  Node& caption = Stretched(root, "Label");
  TextLabel& label = Label(caption, "", LEVEL_TEXT_SIZE, style::TEXT);
  label.Bold = true;
  CheatMenuButtonLevel& level = root.AddComponent<CheatMenuButtonLevel>();
  level.txtNameLevel = &label;
  root.AddComponent<UiButton>().OnClick.Subscribe(&level, &CheatMenuButtonLevel::ButtonLoadClicked);
}

// Needs menu.Manager to be set already, since it is dereferenced at once.
void BuildLevelList(Node& levels, CheatMenu& menu) {
  CheatMenuManager& manager = *menu.Manager;
  Image(Stretched(levels, "Backdrop"), Picture::None, LIST_BACKDROP);
  Card(levels, Vec2(0.0f, 40.0f), LEVEL_CARD_SIZE, style::CARD, "Levels");

  // The grid's first cell, so that LEVEL_COLUMNS columns sit centred on the card under the title.
  Node& grid = Stretched(levels, "Grid");
  // With 4 columns 235 apart this is -0.5 * 3 * 235 = -352.5, so the columns run from -352.5 to
  // 352.5 around the centre. The first row stands at 40 + 710 - 270 = 480.
  const float firstX = -0.5f * static_cast<float>(LEVEL_COLUMNS - 1) * LEVEL_BUTTON_STEP.x;
  const float firstY = 40.0f + LEVEL_CARD_SIZE.y * 0.5f - 270.0f;
  Node& templateButton = grid.CreateChild("LevelButton");
  BuildLevelButton(templateButton);
  templateButton.GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(firstX, firstY));
  templateButton.SetActive(false);
  CheatMenuButtonLevel& level = *templateButton.GetComponent<CheatMenuButtonLevel>();
  // BuildLevelButton does not set this link, so a copy built through buttonLevelTemplate has to be
  // given its manager separately.
  level.cheatMenuManager = &manager;
  manager.buttonLevelGo = &level;
  manager.buttonLevelTemplate = BuildLevelButton;
  manager.ButtonGridColumns = LEVEL_COLUMNS;
  manager.ButtonGridStep = LEVEL_BUTTON_STEP;

  // Closing the list closes the whole menu; the list also hides itself, so the next opening
  // starts at the cheat panel again.
  const float closeY = 40.0f - LEVEL_CARD_SIZE.y * 0.5f + 140.0f;
  UiButton& close = Button(levels, "CloseButton", "Close", Vec2(0.0f, closeY), Vec2(520.0f, 150.0f),
                           style::QUIET_BUTTON, ACTION_TEXT_SIZE);
  // The capture refers to the list's node, not to the parameter, so it still holds after this
  // function returns; the node is the button's own parent.
  close.OnClick.Subscribe([&levels] { levels.SetActive(false); });
  close.OnClick.Subscribe(&manager, &CheatMenuManager::CloseMenuCheatLevels);
  menu.CloseLevels = &close;
}

}  // namespace

// The returned struct only points at components that belong to the scene's nodes, so it must not
// be used once those are gone.
CheatMenu BuildCheatMenu(Scene& scene) {
  CheatMenu menu;
  Node& canvas = scene.CreateNode("CheatMenu");
  canvas.AddComponent<UiCanvas>().SortOrder = SORT_ORDER;
  CheatMenuManager& manager = canvas.AddComponent<CheatMenuManager>();
  menu.Manager = &manager;

  // The hidden control: the very corner of the screen, clear of the level bar (top centre) and
  // the coin balance (top right).
  Node& corner = canvas.CreateChild("HiddenCorner");
  corner.AddComponent<RectTransform>().PinTo(Vec2(0.0f, 1.0f), Vec2(0.0f), HIDDEN_CORNER_SIZE);
  Image(corner, Picture::None, INVISIBLE);
  corner.AddComponent<TapDetector>().OnTapped.Subscribe(&manager, &CheatMenuManager::HandleHiddenCornerTapped);
  corner.SetActive(manager.IsDevelopmentBuild());
  menu.HiddenCorner = &corner;

  Node& panel = Stretched(canvas, "Panel");
  panel.SetActive(false);
  manager.canvasCheat = &panel;
  Backdrop(panel);
  Card(panel, CARD_CENTRE, CARD_SIZE, style::CARD, "Cheats");

  // One row per button: the manager method its click runs, and the CheatMenu field that receives
  // the finished button. A new action needs a row here and a field there.
  struct Action {
    const char* Name;
    const char* Text;
    Vec4 Tint;
    void (CheatMenuManager::*Operation)();
    UiButton* CheatMenu::*Slot;
  };
  static constexpr Action ACTIONS[] = {
      {"LevelsButton", "Levels", ACTION, &CheatMenuManager::OpenMenuCheatLevels, &CheatMenu::Levels},
      {"AddCoinsButton", "+1000 coins", ACTION, &CheatMenuManager::Add1000Coins, &CheatMenu::AddCoins},
      {"ResetArrowsButton", "Reset arrows", ACTION, &CheatMenuManager::ResetUpgradeArrows, &CheatMenu::ResetArrows},
      {"ResetIncomeButton", "Reset income", ACTION, &CheatMenuManager::ResetUpgradeIncome, &CheatMenu::ResetIncome},
      {"ClearAllButton", "Clear all", DANGER, &CheatMenuManager::ClearAllPreferences, &CheatMenu::ClearAll},
      {"CloseButton", "Close", style::QUIET_BUTTON, &CheatMenuManager::CloseMenuCheat, &CheatMenu::Close},
  };
  // Rows go down from 40 + 690 - 290 = 440 in steps of 180. The fifth lands at -280, and the extra
  // gap puts the close button at -500 instead of -460.
  float y = CARD_CENTRE.y + CARD_SIZE.y * 0.5f - 290.0f;
  for (const Action& action : ACTIONS) {
    if (action.Operation == &CheatMenuManager::CloseMenuCheat) y -= 40.0f;  // apart from the actions
    UiButton& button = Button(panel, action.Name, action.Text, Vec2(CARD_CENTRE.x, y), ACTION_BUTTON_SIZE, action.Tint,
                              ACTION_TEXT_SIZE);
    button.OnClick.Subscribe(&manager, action.Operation);
    // The dot binds tighter than .*, so this reads as menu.*(action.Slot).
    menu.*action.Slot = &button;
    y -= ACTION_BUTTON_STEP;
  }

  Node& levels = Stretched(panel, "Levels");
  levels.SetActive(false);
  manager.canvasLevelsCheat = &levels;
  BuildLevelList(levels, menu);
  return menu;
}

}  // namespace quiver
