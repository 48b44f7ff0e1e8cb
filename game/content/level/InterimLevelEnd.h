#pragma once
// InterimLevelEnd: the whole of the level's ending until the real level ends and popups exist.
// On the Gameplay object of a built level. At its set-up step it hands the gate run its callbacks
// (GatesNavigator::Navigate):
//   first press        Gameplay::HandleGameStarted (OnGameStarted)
//   finish line        Gameplay::RaisePassedFinishLine(visible arrows), then, after
//                      RESTART_DELAY seconds, Gameplay::RaiseRestartLevelRequested
//   out of arrows      Gameplay::RaiseLevelFailed(out_of_arrows, 0), then the same restart
// so that a rider in the window can play a level again and again. The level-end issue replaces
// this component as a whole (the builder adds it in one place: AddInterimLevelEnd).

#include "engine/scene/Component.h"

namespace quiver {

class Node;

class InterimLevelEnd : public Component {
 public:
  static constexpr float RESTART_DELAY = 1.0f;  // seconds of game time after the end of the ride

  void Start() override;

 private:
  void RestartSoon();

  bool _restartQueued = false;
};

// The builder's one hook for it: adds the component to the level's Gameplay object.
void AddInterimLevelEnd(Node& gameplayObject);

}  // namespace quiver
