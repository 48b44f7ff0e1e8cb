#pragma once
// Builds the testers' cheat menu into "Main": a canvas above every level and "Main" interface
// (below the ad service's overlays) with
//
//   CheatMenu                      UiCanvas + CheatMenuManager
//     HiddenCorner                 invisible, top-left screen corner: QUICK_TAPS quick taps open
//                                  the menu (development build only; other builds leave it off so
//                                  it never takes a press from a player)
//     Panel                        the cheat panel (inactive): backdrop, card, and the buttons
//                                  "Levels", "+1000 coins", "Reset arrows", "Reset income",
//                                  "Clear all", "Close"
//       Levels                     the level list (inactive), over the cheat panel: a grid of
//                                  level buttons (4 x 5 for the 20 levels, no scrolling) and "Close"
//         Grid/LevelButton         the hidden template button; copies are built beside it
//
// Presses: the corner, the backdrops and the buttons are hit targets that block, so a press on
// them is "over the interface" and the gate run neither starts nor steers from it (the run ignores
// a held pointer over the interface). While the menu is open its backdrop covers the screen.
//
//   CheatMenu menu = BuildCheatMenu(scene);   // in BuildMainScene, any place after the loader

#include "engine/core/Math.h"

namespace quiver {

class CheatMenuManager;
class Node;
class Scene;
class UiButton;

namespace cheat_menu {

inline constexpr int SORT_ORDER = 900;  // above the coin balance (50), below the ad overlays (1000)
inline constexpr Vec2 HIDDEN_CORNER_SIZE{180.0f, 180.0f};

// The cheat panel: one column of wide buttons on a card.
inline constexpr Vec2 CARD_SIZE{880.0f, 1380.0f};
inline constexpr Vec2 CARD_CENTRE{0.0f, 40.0f};
inline constexpr Vec2 ACTION_BUTTON_SIZE{700.0f, 150.0f};
inline constexpr float ACTION_BUTTON_STEP = 180.0f;
inline constexpr float ACTION_TEXT_SIZE = 60.0f;
inline constexpr float TITLE_SIZE = 90.0f;

// The level list: LEVEL_COLUMNS columns of LEVEL_BUTTON_SIZE buttons, LEVEL_BUTTON_STEP apart.
inline constexpr int LEVEL_COLUMNS = 4;
inline constexpr Vec2 LEVEL_BUTTON_SIZE{215.0f, 160.0f};
inline constexpr Vec2 LEVEL_BUTTON_STEP{235.0f, 190.0f};
inline constexpr float LEVEL_TEXT_SIZE = 42.0f;
inline constexpr Vec2 LEVEL_CARD_SIZE{1000.0f, 1420.0f};

}  // namespace cheat_menu

struct CheatMenu {
  CheatMenuManager* Manager = nullptr;
  Node* HiddenCorner = nullptr;
  // The panel's controls, in the order they stand.
  UiButton* Levels = nullptr;
  UiButton* AddCoins = nullptr;
  UiButton* ResetArrows = nullptr;
  UiButton* ResetIncome = nullptr;
  UiButton* ClearAll = nullptr;
  UiButton* Close = nullptr;
  UiButton* CloseLevels = nullptr;  // the level list's close control
};

CheatMenu BuildCheatMenu(Scene& scene);

}  // namespace quiver
