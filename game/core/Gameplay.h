#pragma once
// Gameplay: the per-level orchestrator, on the level's object tagged "Gameplay", and the hub of the
// level's events. Listeners in "Main" subscribe to the events of each level's Gameplay when the
// level loader hands it to them; those subscriptions end with the level scene and are never removed.
//
// Each instance event starts with a handler that does nothing, so raising it needs no check.
// levelFailed is the one process-wide event: it outlives every level, starts empty, and is raised
// only when it has subscribers.
//
// The level flows (gate run, level ends, popups) that raise these events are added on top of this
// surface; until then the raising operations below are the whole of it.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/core/GameEnums.h"

namespace quiver {

class Gameplay : public Component {
 public:
  Gameplay();

  // -- events, in the order a level raises them --
  Event<> OnGameStarted;
  Event<int32_t> OnPassedFinishLine;               // arrows that crossed
  Event<> OnLevelFinished;
  Event<LevelFailReason, int32_t> OnLevelFailed;   // reason, arrow count (0 when out of arrows)
  Event<> OnNextLevelRequested;
  Event<> OnRestartLevelRequested;
  Event<> OnClaimedLevelEndMultiplyOffer;
  // Process-wide: shared by all levels; raised in the failed flow right after OnLevelFailed.
  static Event<>& levelFailed();

  // -- raising operations --
  void HandleGameStarted() { OnGameStarted.Raise(); }
  void RaisePassedFinishLine(int32_t arrows) { OnPassedFinishLine.Raise(arrows); }
  void RaiseLevelFinished() { OnLevelFinished.Raise(); }
  void RaiseLevelFailed(LevelFailReason reason, int32_t arrowCount);  // then levelFailed, if heard
  void RaiseNextLevelRequested() { OnNextLevelRequested.Raise(); }
  void RaiseRestartLevelRequested() { OnRestartLevelRequested.Raise(); }
  void RaiseClaimedLevelEndMultiplyOffer() { OnClaimedLevelEndMultiplyOffer.Raise(); }
};

}  // namespace quiver
