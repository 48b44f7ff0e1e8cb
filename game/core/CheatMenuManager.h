#pragma once
// CheatMenuManager: the testers' menu on "Main". In the development build a hidden control opens a
// panel that jumps to any level scene of the build, adds coins, resets either upgrade or wipes all
// stored progress. Every action is a public operation bound to a control where the scene is built;
// nothing else in the game calls them.
//
// The panels (scene data): canvasCheat, the cheat panel; canvasLevelsCheat, the level list, which
// the scene puts inside the cheat panel, so closing the cheat panel hides the list with it. The
// level list holds the hidden template button buttonLevelGo; each opening of the list destroys the
// buttons of the last opening and builds one copy of the template per level scene, beside the
// template under its parent, in a grid (ButtonGridColumns, ButtonGridStep).
//
// Copies: the engine copies a template by building it again, so buttonLevelTemplate is the builder
// the template button itself was made with; the copy gets the template's cheatMenuManager.
//
// Which build this is: ApplicationId against DevelopmentApplicationId, both the build's own
// settings unless the scene (or a test) sets them.
//
//   manager.OpenMenuCheat();                        // the hidden control (HandleHiddenCornerTapped)
//   levelsButton.OnClick.Subscribe(&manager, &CheatMenuManager::OpenMenuCheatLevels);

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/base/SceneTags.h"

namespace quiver {

class CheatMenuButtonLevel;
class Node;

class CheatMenuManager : public Component {
 public:
  // Scenes of the build that are no level to jump to: the start-up scene and "Main" itself.
  static constexpr const char* STARTUP_SCENE_NAME = SceneNames::BOOT;
  static constexpr const char* MAIN_SCENE_NAME = SceneNames::MAIN;
  static constexpr const char* LEVEL_LOADER_NAME = Tags::LEVEL_LOADER;
  // The hidden control opens the menu on this many taps, each within QUICK_TAP_SECONDS (real
  // time) of the one before: a player's stray tap never opens it.
  static constexpr int QUICK_TAPS = 3;
  static constexpr double QUICK_TAP_SECONDS = 0.5;

  // -- scene data --
  Node* canvasCheat = nullptr;                           // the cheat panel
  Node* canvasLevelsCheat = nullptr;                     // the level list panel
  CheatMenuButtonLevel* buttonLevelGo = nullptr;         // the level list's template button
  std::vector<CheatMenuButtonLevel*> listButtonsLevels;  // the buttons of the last opening
  Template buttonLevelTemplate;                          // builds a copy of buttonLevelGo
  int ButtonGridColumns = 4;
  Vec2 ButtonGridStep{240.0f, 170.0f};   // reference units from one copy to the next, right and down
  std::string ApplicationId;             // this build's
  std::string DevelopmentApplicationId;  // the development build's

  CheatMenuManager();

  // -- the panels --
  // Logs the application identifier; in the development build, activates the cheat panel.
  void OpenMenuCheat();
  void CloseMenuCheat();
  // Rebuilds the level buttons, then activates the level list.
  void OpenMenuCheatLevels();
  // Deactivates the cheat panel (and with it the list inside it); the list keeps its own state.
  void CloseMenuCheatLevels();
  [[nodiscard]] bool IsDevelopmentBuild() const { return ApplicationId == DevelopmentApplicationId; }

  // -- the level list --
  // Lists the build's scenes (names without folder or extension, with their build indexes) and
  // hands them to CreateButtonsLevels.
  void GetLevelsInBuildAndCreateButtons();
  // Destroys the buttons of the last opening, then copies the template once per scene that is
  // neither the start-up scene nor "Main".
  void CreateButtonsLevels(const std::vector<std::string>& levelsNames, const std::vector<int32_t>& levelsIndex);

  // -- the actions --
  // Asks the node named "LevelLoader" to change to the scene at levelIndex; levelName is not used.
  void ChangeLevel(const std::string& levelName, int32_t levelIndex);
  // Adds 1000 coins (Multiplier applies) and flushes the wallet, which stores the balance.
  void Add1000Coins();
  void ResetUpgradeArrows();  // deletes "ArrowLevel"
  void ResetUpgradeIncome();  // deletes "IncomeLevel"
  // Deletes every stored key, then loads build index 0 alone: the game starts over. The wallet's
  // balance in memory survives (the wallet lives for the process).
  void ClearAllPreferences();

  // -- the hidden control --
  // One tap on the hidden control; the QUICK_TAPS-th quick one in a row calls OpenMenuCheat.
  void HandleHiddenCornerTapped();

 private:
  int _quickTaps = 0;
  double _lastTapTime = 0.0;
};

}  // namespace quiver
