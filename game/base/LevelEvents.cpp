#include "game/base/LevelEvents.h"

namespace quiver {

LevelEvents::LevelEvents() {
  const auto nothing = [](auto&&...) {};
  OnGameStarted.Subscribe(nothing);
  OnPassedFinishLine.Subscribe(nothing);
  OnLevelFinished.Subscribe(nothing);
  OnLevelFailed.Subscribe(nothing);
  OnNextLevelRequested.Subscribe(nothing);
  OnRestartLevelRequested.Subscribe(nothing);
  OnClaimedLevelEndMultiplyOffer.Subscribe(nothing);
}

Event<>& LevelEvents::levelFailed() {
  // One for the whole process, on purpose: the navigator listens to it across levels.
  static Event<> event;
  return event;
}

}  // namespace quiver
