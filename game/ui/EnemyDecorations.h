#pragma once
// EnemyDecorations: a component of "Main" that gives every enemy of each loaded level its
// hit-point number (EnemyHitPoints) and its strike and death feedback (EnemyHitFeedback), the
// bosses and the bonus run's enemies included. It works from the level-loaded event, so the level
// files and their builder need know nothing of it.
//
// Steps:
//   Awake()   subscribes to OnLevelLoaded of LevelLoader (warns and does nothing without one)

#include <cstdint>

#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class EnemyDecorations : public Component {
 public:
  quiver::LevelLoader* LevelLoader = nullptr;  // set when "Main" is built

  void Awake() override;

  // Gives each enemy of the level's scene the two components (once each).
  static void Decorate(Gameplay& gameplay);

 private:
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
};

}  // namespace quiver
