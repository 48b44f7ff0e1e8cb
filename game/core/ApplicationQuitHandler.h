#pragma once
// ApplicationQuitHandler: keeps progress safe when the application quits. It pays the wallet's
// held-back coins in as they stand (once, the bonus run's multiplier not applied again) and stores
// the balance, and if the player quits while a won level's popup is
// open (won, next level not yet requested), it advances the level so the next launch starts the
// next one. A player who quits mid-level or at the lose popup replays that level.
//
// The Injector hands it each loaded level's Gameplay. Lives on a node of "Main".
//
// Steps:
//   OnApplicationQuit()   Flush the wallet, then advance "Level" if the level was won and not left

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;

class ApplicationQuitHandler : public Component {
 public:
  // The write-only Gameplay property: stores the level's Gameplay and subscribes to its
  // OnNextLevelRequested and OnLevelFinished.
  void SetGameplay(Gameplay& gameplay);

  void HandleLevelFinished() { _isLevelFinished = true; }
  void HandleNextLevelRequested() { _isLevelFinished = false; }

  [[nodiscard]] bool IsLevelFinished() const { return _isLevelFinished; }

  void OnApplicationQuit() override;

 private:
  NodeRef _gameplay;              // weak: the Gameplay dies with its level scene
  bool _isLevelFinished = false;  // won, and the next level not yet requested
};

}  // namespace quiver
