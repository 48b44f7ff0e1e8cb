#pragma once
// LevelLoader: numbers the levels, keeps the player's progress and loads the level scenes on top
// of "Main". It lives on the node of "Main" named and tagged "LevelLoader" (the cheat menu finds it
// by name, the level bar by tag).
//
// Two level numbers: the raw level is the progress counter stored under "Level" (1 when absent or
// below 1, one more for every level won); the current level is the authored scene played, folded from the
// raw level (FoldLevel). Everything handed to other parts of the game is the raw level; only scene
// names, unload indexes and the start-up report use the current level. Both are read from the
// preference store on every call; nothing is cached.
//
// The level scene of current level n is "Level_n" at build index n + 1.
//
// One level change at a time: while a restart, next level, cheat change or load is under way,
// further requests are ignored (with a log line), so a double tap can never skip a level or load
// two level scenes.
//
// Steps:
//   Start()   stores 1 over a stored "Level" below 1, reports level started (current level) to the
//             analytics service, then loads the current level
//
//   loader.OnLevelLoaded.Subscribe([](int32_t rawLevel, Gameplay& gameplay) { ... });

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/task/Task.h"
#include "game/base/LevelEvents.h"

namespace quiver {

class Gameplay;
class PreferenceStore;

class LevelLoader : public LevelRequests {
 public:
  LevelLoader();

  // Raised each time a level scene has finished loading, with the raw level and the level's
  // Gameplay; the loader has subscribed its own next and restart handlers to it just before.
  Event<int32_t, Gameplay&> OnLevelLoaded;

  // -- level numbers --
  [[nodiscard]] int32_t RawLevel() const;
  [[nodiscard]] int32_t CurrentLevel() const;
  // "Level_n" for current level n.
  [[nodiscard]] static std::string SceneNameOf(int32_t currentLevel);

  // -- operations --
  void LoadCurrentLevel();              // starts the load task
  void HandleRestartTapped() override;  // starts RestartLevel
  void HandleNextTapped() override;     // starts StartNextLevel (the level bar's tap calls this too)
  // Unload the level scene, then load the current level again. Start it with StartTask.
  Task RestartLevel();
  // Unload the level scene, advance the raw level, load the new current level. The raw level
  // advances only once the old scene is gone. Start it with StartTask.
  Task StartNextLevel();
  // Stores RawLevel + 1 under "Level" (saturating at the top of the 32-bit range).
  void IncrementLevel();
  // Unload the level scene, store buildIndex - 1 under "Level", load the current level.
  void ChangeLevelFromCheatMenu(int32_t buildIndex);
  // Subscribes HandleNextTapped to OnNextLevelRequested and HandleRestartTapped to
  // OnRestartLevelRequested of gameplay.
  void AddListeners(Gameplay& gameplay);

  // Whether a load or level change is under way (further requests are ignored meanwhile).
  [[nodiscard]] bool IsChangingLevel() const { return _changingLevel; }

  // -- steps --
  void Start() override;

 private:
  [[nodiscard]] PreferenceStore& Prefs() const;
  [[nodiscard]] bool IsIgnored(const char* request) const;  // logs when it is
  bool BeginChange(const char* request);
  Task LoadTask();   // a load on its own (start-up, LoadCurrentLevel)
  Task LoadLevel();  // the load itself; ends the change
  Task UnloadPlayedLevel();
  Task ChangeLevelTask(int32_t buildIndex);

  bool _changingLevel = false;
};

}  // namespace quiver
