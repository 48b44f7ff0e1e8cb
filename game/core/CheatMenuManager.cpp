/*
 * Runs the testers' menu: quick taps on the hidden control open the panel, and opening the level
 * list rebuilds its buttons from the build's scenes. Each button keeps a scene name and build
 * index and calls back into ChangeLevel, which hands the index to the level loader. The other
 * actions work directly on the wallet, the preference store or the scene manager.
 */
#include "game/core/CheatMenuManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CheatMenuButtonLevel.h"
#include "game/core/LevelLoader.h"
#include "game/base/PreferenceKeys.h"
#include "game/economy/WalletAPI.h"
#include "sdk/settings/BuildSettings.h"

namespace quiver {
namespace {

// "levels/Level_3.scene" -> "Level_3": the scene's file name without folder and extension.
std::string SceneFileName(std::string path) {
  // The folder goes first, so a dot in a folder name cannot be taken for the extension:
  // "v1.2/Level_3" gives "Level_3", not "v1".
  if (const size_t slash = path.find_last_of("/\\"); slash != std::string::npos) path.erase(0, slash + 1);
  // A dot in first place is kept, since cutting there would leave an empty name.
  if (const size_t dot = path.find_last_of('.'); dot != std::string::npos && dot > 0) path.erase(dot);
  return path;
}

// Falls back to the local x and y for a node without a RectTransform; CreateButtonsLevels places
// its copies by the same two cases.
Vec2 AnchoredPositionOf(const Node& node) {
  if (const RectTransform* rect = node.GetComponent<RectTransform>()) return rect->AnchoredPosition();
  return Vec2(node.LocalPosition().x, node.LocalPosition().y);
}

}  // namespace

CheatMenuManager::CheatMenuManager()
    : ApplicationId(sdk::GetBuildSettings().ApplicationId),
      DevelopmentApplicationId(sdk::GetBuildSettings().DevelopmentApplicationId) {}

// [SECTION] the panels

void CheatMenuManager::OpenMenuCheat() {
  // Logged before the check, so the identifier can be read in other builds as well.
  Log::Debug(ApplicationId);
  if (!IsDevelopmentBuild()) return;
  if (canvasCheat) canvasCheat->SetActive(true);
}

void CheatMenuManager::CloseMenuCheat() {
  if (canvasCheat) canvasCheat->SetActive(false);
}

void CheatMenuManager::OpenMenuCheatLevels() {
  GetLevelsInBuildAndCreateButtons();
  if (canvasLevelsCheat) canvasLevelsCheat->SetActive(true);
}

void CheatMenuManager::CloseMenuCheatLevels() {
  if (canvasCheat) canvasCheat->SetActive(false);
}

// [SECTION] the level list

void CheatMenuManager::GetLevelsInBuildAndCreateButtons() {
  const SceneManager& scenes = GetWorld().Scenes();
  const int count = scenes.SceneCountInBuild();
  std::vector<std::string> names;
  std::vector<int32_t> indexes;
  names.reserve(static_cast<size_t>(count));
  indexes.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    names.push_back(SceneFileName(scenes.SceneNameAt(i)));
    // The index is the position in the full build list, so it stays right when CreateButtonsLevels
    // skips scenes.
    indexes.push_back(i);
  }
  CreateButtonsLevels(names, indexes);
}

void CheatMenuManager::CreateButtonsLevels(const std::vector<std::string>& levelsNames,
                                           const std::vector<int32_t>& levelsIndex) {
  assert(levelsNames.size() == levelsIndex.size());
  // The list is cleared straight after, so it keeps no pointers to destroyed buttons. Both steps
  // come before the template check, so a missing template leaves an empty list and not an outdated
  // one.
  for (CheatMenuButtonLevel* button : listButtonsLevels) button->GetNode().Destroy();
  listButtonsLevels.clear();

  if (!buttonLevelGo || !buttonLevelTemplate) {
    Log::Error("CheatMenuManager on '", GetNode().Name(),
               "': buttonLevelGo or buttonLevelTemplate is not set, so the level list stays empty "
               "(set both where the cheat menu is built)");
    return;
  }
  Node& templateNode = buttonLevelGo->GetNode();
  Node* parent = templateNode.Parent();
  const Vec2 origin = AnchoredPositionOf(templateNode);
  // At least one column, because the slot is divided by this number below.
  const int columns = std::max(1, ButtonGridColumns);

  // Where asserts are compiled out, lists of unequal length are read only as far as the shorter
  // one.
  const size_t count = std::min(levelsNames.size(), levelsIndex.size());
  for (size_t i = 0; i < count; ++i) {
    const std::string& name = levelsNames[i];
    if (name == STARTUP_SCENE_NAME || name == MAIN_SCENE_NAME) continue;

    Node& copy = GetWorld().Instantiate(buttonLevelTemplate, parent, false, templateNode.Name() + "_" + name);
    auto* button = copy.GetComponent<CheatMenuButtonLevel>();
    if (!button) {
      Log::Error("CheatMenuManager on '", GetNode().Name(),
                 "': buttonLevelTemplate builds no CheatMenuButtonLevel; the level list stops here");
      // This copy never entered the list, so nothing else would destroy it at the next opening.
      copy.Destroy();
      return;
    }
    // The slot counts buttons made, not scenes seen, so skipped scenes leave no gap in the grid.
    // With 4 columns and a step of 240 x 170, slot 5 is column 1, row 1, which gives the offset
    // (240, -170); y is negative because rows run downwards.
    const int slot = static_cast<int>(listButtonsLevels.size());
    const Vec2 offset(static_cast<float>(slot % columns) * ButtonGridStep.x,
                      -static_cast<float>(slot / columns) * ButtonGridStep.y);
    if (auto* rect = copy.GetComponent<RectTransform>()) {
      rect->SetAnchoredPosition(origin + offset);
    } else {
      copy.SetLocalPosition(Vec3(origin.x + offset.x, origin.y + offset.y, 0.0f));
    }
    // Copied by hand because the builder does not carry over what was set on the template button;
    // without it ButtonLoadClicked only logs an error.
    button->cheatMenuManager = buttonLevelGo->cheatMenuManager;
    button->Configure(name, levelsIndex[i]);
    // The template is kept hidden, so each copy is switched on here, once it is placed and
    // configured.
    copy.SetActive(true);
    listButtonsLevels.push_back(button);
  }
}

// [SECTION] the actions

void CheatMenuManager::ChangeLevel(const std::string& /*levelName*/, int32_t levelIndex) {
  Node* node = GetWorld().FindByName(LEVEL_LOADER_NAME);
  LevelLoader* loader = node ? node->GetComponent<LevelLoader>() : nullptr;
  if (!loader) {
    Log::Error("CheatMenuManager: no active node named \"", LEVEL_LOADER_NAME,
               "\" with a LevelLoader, so the level cannot change (\"Main\" builds it)");
    return;
  }
  loader->ChangeLevelFromCheatMenu(levelIndex);
}

void CheatMenuManager::Add1000Coins() {
  WalletAPI& wallet = WalletAPI::Instance();
  wallet.UpdateCoins(1000);
  wallet.Flush();
}

void CheatMenuManager::ResetUpgradeArrows() {
  GetWorld().GetSystem<Preferences>().Store().DeleteKey(PreferenceKeys::ArrowLevel);
}

void CheatMenuManager::ResetUpgradeIncome() {
  GetWorld().GetSystem<Preferences>().Store().DeleteKey(PreferenceKeys::IncomeLevel);
}

void CheatMenuManager::ClearAllPreferences() {
  World& world = GetWorld();
  // The store is emptied before the load, so the start-up scene does not find the old values.
  world.GetSystem<Preferences>().Store().DeleteAll();
  world.Scenes().LoadScene(0);
}

// [SECTION] the hidden control

void CheatMenuManager::HandleHiddenCornerTapped() {
  const double now = GetWorld().GetTime().RealTime;
  // A gap of exactly 0.5 s still counts. Taps at 10.0, 10.25 and 10.5 reach 3 and open the menu;
  // if the third came at 11.0, the count would start again at 1.
  _quickTaps = (_quickTaps > 0 && now - _lastTapTime <= QUICK_TAP_SECONDS) ? _quickTaps + 1 : 1;
  _lastTapTime = now;
  if (_quickTaps < QUICK_TAPS) return;
  // The next opening needs a full new run of taps, not just one more.
  _quickTaps = 0;
  OpenMenuCheat();
}

}  // namespace quiver
