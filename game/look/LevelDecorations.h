#pragma once
// LevelDecorations: a component of "Main" that adds the looks of each loaded level that are not
// part of its rules:
//   - every enemy (bosses and the bonus run's included): its hit-point number (EnemyHitPoints) and
//     its strike and death feedback (EnemyHitFeedback);
//   - the bonus run: its platforms' numbers laid on their pads, down where no enemy standing
//     beyond them is, and its camera framing (BonusCameraFraming).
// It works from the level-loaded event, so the level files and their builder need know nothing of
// it.
//
// Steps:
//   Awake()   subscribes to OnLevelLoaded of LevelLoader (warns and does nothing without one)

#include <cstdint>

#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class LevelDecorations : public Component {
 public:
  quiver::LevelLoader* LevelLoader = nullptr;  // set when "Main" is built

  void Awake() override;

  // Height of a bonus platform's number over its pad, metres.
  static constexpr float PAD_LABEL_HEIGHT = 0.45f;

  // Decorates the level's scene (once: a second call changes nothing).
  static void Decorate(Gameplay& gameplay);

 private:
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
};

}  // namespace quiver
