#include "game/core/Gameplay.h"

namespace quiver {

Gameplay::Gameplay() {
  const auto nothing = [](auto&&...) {};
  OnGameStarted.Subscribe(nothing);
  OnPassedFinishLine.Subscribe(nothing);
  OnLevelFinished.Subscribe(nothing);
  OnLevelFailed.Subscribe(nothing);
  OnNextLevelRequested.Subscribe(nothing);
  OnRestartLevelRequested.Subscribe(nothing);
  OnClaimedLevelEndMultiplyOffer.Subscribe(nothing);
}

Event<>& Gameplay::levelFailed() {
  // One for the whole process, on purpose: the navigator listens to it across levels.
  static Event<> event;
  return event;
}

void Gameplay::RaiseLevelFailed(LevelFailReason reason, int32_t arrowCount) {
  OnLevelFailed.Raise(reason, arrowCount);
  if (!levelFailed().Empty()) levelFailed().Raise();
}

}  // namespace quiver
