/*
 * Turns either outcome of the gate run, finish line reached or arrows gone, into an event on the
 * Gameplay followed by one delayed restart request.
 */
#include "game/content/level/InterimLevelEnd.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/core/Gameplay.h"
#include "game/run/GatesNavigator.h"

namespace quiver {

void InterimLevelEnd::Start() {
  Gameplay* gameplay = GetNode().GetComponent<Gameplay>();
  GatesNavigator* navigator = GetNode().GetComponentInChildren<GatesNavigator>(true);
  // Returning here leaves the navigator without these callbacks, so neither the start nor an
  // ending reaches the Gameplay from this component.
  if (!gameplay || !navigator) {
    Log::Warning("InterimLevelEnd: needs a Gameplay on its node and a GatesNavigator below it; the level will not "
                 "restart by itself");
    return;
  }
  navigator->Navigate([gameplay] { gameplay->HandleGameStarted(); },
                      [this, gameplay](std::vector<Arrow*> arrows) {
                        // The list's length is the count reported: 12 arrows handed over raise 12.
                        gameplay->RaisePassedFinishLine(static_cast<int32_t>(arrows.size()));
                        RestartSoon();
                      },
                      [this, gameplay] {
                        gameplay->RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
                        RestartSoon();
                      });
}

void InterimLevelEnd::RestartSoon() {
  // Both endings share this flag and nothing here clears it, so a second ending cannot queue
  // another restart.
  if (_restartQueued) return;
  _restartQueued = true;
  Gameplay* gameplay = GetNode().GetComponent<Gameplay>();
  Tween::DelayedCall(GetNode(), RESTART_DELAY, [gameplay] {
    if (gameplay) gameplay->RaiseRestartLevelRequested();
  });
}

void AddInterimLevelEnd(Node& gameplayObject) { gameplayObject.AddComponent<InterimLevelEnd>(); }

}  // namespace quiver
