/*
 * Runs level changes as coroutine tasks over asynchronous scene calls. A request passes IsIgnored
 * and starts its task, where BeginChange raises _changingLevel; the task unloads the played scene
 * if it replaces one, stores a new level number if needed, and ends in LoadLevel, which lowers the
 * flag and raises OnLevelLoaded. The loaded level's next and restart events lead back to the same
 * handlers. Because level numbers are read from preferences at each step, the order of unloading
 * and storing decides which scene a step acts on.
 */
#include "game/core/LevelLoader.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/base/LevelNumbers.h"
#include "game/base/PreferenceKeys.h"
#include "game/services/RemoteConfigAPI.h"
#include "sdk/Services.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {

// The callback's result tells the walk whether to go on, so it stops at the first tagged node that
// has a Gameplay. A tagged node without one leaves found null and the search continues.
Gameplay* FindGameplayIn(const Scene& scene) {
  Gameplay* found = nullptr;
  scene.Root().Walk(false, [&](const Node& node) {
    if (node.CompareTag(Tags::GAMEPLAY)) found = node.GetComponent<Gameplay>();
    return found == nullptr;
  });
  return found;
}

}  // namespace

LevelLoader::LevelLoader() {
  OnLevelLoaded.Subscribe([](int32_t, Gameplay&) {});
}

PreferenceStore& LevelLoader::Prefs() const { return GetWorld().GetSystem<Preferences>().Store(); }

int32_t LevelLoader::RawLevel() const { return RawLevelFromStored(Prefs().GetInt(PreferenceKeys::Level, 1)); }

int32_t LevelLoader::CurrentLevel() const {
  const int32_t restartFrom = ClampRestartFromLevel(RemoteConfigAPI::RESTART_FROM_LEVEL());
  return FoldLevel(RawLevel(), restartFrom);
}

std::string LevelLoader::SceneNameOf(int32_t currentLevel) {
  return SceneNames::LEVEL_PREFIX + std::to_string(currentLevel);
}

void LevelLoader::Start() {
  // A stored level below 1 is played as level 1: store that, so the level bar, the ads' rules and
  // the quit handler's advance all count from the level actually played.
  PreferenceStore& prefs = Prefs();
  if (prefs.HasKey(PreferenceKeys::Level) && prefs.GetInt(PreferenceKeys::Level, 1) < 1) {
    prefs.SetInt(PreferenceKeys::Level, RawLevel());
  }
  GetWorld().GetSystem<sdk::Services>().Analytics().LevelStarted(CurrentLevel());
  LoadCurrentLevel();
}

// Each request is checked before its task starts, and again as the task begins (for tasks started
// directly): a task that is turned away ends at once, and there is no need to start one for that.
void LevelLoader::LoadCurrentLevel() {
  if (!IsIgnored("load")) StartTask(LoadTask());
}
void LevelLoader::HandleRestartTapped() {
  if (!IsIgnored("restart")) StartTask(RestartLevel());
}
void LevelLoader::HandleNextTapped() {
  if (!IsIgnored("next-level")) StartTask(StartNextLevel());
}
void LevelLoader::ChangeLevelFromCheatMenu(int32_t buildIndex) {
  if (!IsIgnored("cheat-menu level change")) StartTask(ChangeLevelTask(buildIndex));
}

void LevelLoader::IncrementLevel() { Prefs().SetInt(PreferenceKeys::Level, NextRawLevel(RawLevel())); }

void LevelLoader::AddListeners(Gameplay& gameplay) {
  gameplay.OnNextLevelRequested.Subscribe(this, &LevelLoader::HandleNextTapped);
  gameplay.OnRestartLevelRequested.Subscribe(this, &LevelLoader::HandleRestartTapped);
}

bool LevelLoader::IsIgnored(const char* request) const {
  if (_changingLevel) Log::Info("LevelLoader: ignoring the ", request, " request; a level change is already under way");
  return _changingLevel;
}

bool LevelLoader::BeginChange(const char* request) {
  if (IsIgnored(request)) return false;
  // Raised with no suspension after the check, so a second task that begins while this one waits
  // on a scene is turned away.
  _changingLevel = true;
  return true;
}

Task LevelLoader::LoadTask() {
  if (!BeginChange("load")) co_return;
  co_await LoadLevel();
}

Task LevelLoader::RestartLevel() {
  if (!BeginChange("restart")) co_return;
  co_await UnloadPlayedLevel();
  co_await LoadLevel();
}

Task LevelLoader::StartNextLevel() {
  if (!BeginChange("next-level")) co_return;
  co_await UnloadPlayedLevel();
  // UnloadPlayedLevel works out its scene from the stored level, so the advance must wait. With
  // raw level 3 and no folding, build index 4 is unloaded, 4 is stored and "Level_4" is loaded;
  // advancing first would aim the unload at index 5.
  IncrementLevel();
  co_await LoadLevel();
}

Task LevelLoader::ChangeLevelTask(int32_t buildIndex) {
  if (!BeginChange("cheat-menu level change")) co_return;
  co_await UnloadPlayedLevel();
  // Undoes the build index offset: index 4 stores raw level 3, and index 1 stores 0, which is read
  // back as level 1. The smallest int32_t is kept as it is, because subtracting 1 would overflow.
  const int32_t rawLevel = buildIndex == std::numeric_limits<int32_t>::min() ? buildIndex : buildIndex - 1;
  Prefs().SetInt(PreferenceKeys::Level, rawLevel);
  co_await LoadLevel();
}

Task LevelLoader::UnloadPlayedLevel() {
  // By the level actually played: above the authored levels the raw level names no scene.
  SceneOperation unload = GetWorld().Scenes().UnloadSceneAsync(CurrentLevel() + 1);
  co_await WaitUntil([&unload] { return unload.IsDone(); });
}

Task LevelLoader::LoadLevel() {
  World& world = GetWorld();
  const std::string name = SceneNameOf(CurrentLevel());
  SceneOperation load = world.Scenes().LoadSceneAsync(name);
  co_await WaitUntil([&load] { return load.IsDone(); });
  // Lowered before the outcome is checked, so a failed load does not block later requests, and
  // before OnLevelLoaded, so a subscriber may already ask for another change.
  _changingLevel = false;

  Scene* scene = world.Scenes().GetSceneByName(name);
  if (load.Failed() || !scene) {
    Log::Error("LevelLoader: the level scene \"", name,
               "\" could not be loaded; every level n needs a scene "
               "\"Level_n\" at build index n + 1 of the build list");
    co_return;
  }
  world.Scenes().SetActiveScene(*scene);
  Gameplay* gameplay = FindGameplayIn(*scene);
  if (!gameplay) {
    Log::Error("LevelLoader: \"", name,
               "\" has no active object tagged \"Gameplay\" with a Gameplay; add one to the level");
    co_return;
  }
  AddListeners(*gameplay);
  OnLevelLoaded.Raise(RawLevel(), *gameplay);
}

}  // namespace quiver
