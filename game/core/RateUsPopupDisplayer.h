#pragma once
// RateUsPopupDisplayer: invites the player to rate the game once they move on from a chosen level.
// It lives in "Main". For each loaded level whose raw level is RateUsAfterFinishingLevel it asks
// the rating prompt to show when that level's won flow requests the next level; a failed attempt
// requests nothing (no next request), so the next win of that level does. Whether the prompt then
// really shows (at most once per install) is the prompt's own rule.
//
// Steps:
//   Awake()   subscribes HandleLevelLoaded to the level loader's OnLevelLoaded

#include <cstdint>

#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class RateUsPopupDisplayer : public Component {
 public:
  // The level loader of "Main", set when the scene is built.
  quiver::LevelLoader* LevelLoader = nullptr;

  // The raw level after which the prompt is requested: remote "RateUsAfterFinishingLevel"
  // (default 1), read anew at every level load.
  [[nodiscard]] static int32_t RateUsAfterFinishingLevel();

  void Awake() override;

  // -- handlers --
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void HandleNextLevelRequested();  // asks the rating prompt to show
};

}  // namespace quiver
