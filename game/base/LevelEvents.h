#pragma once
// LevelEvents: the events of one level's flow, as every rule of the game may hear them. The
// level's Gameplay (game/core) is the one LevelEvents of a level: it raises them in its flows. The
// rules below core (run, economy, ui, ...) find it on the object tagged "Gameplay" as a LevelEvents
// (GetComponent<LevelEvents>()) and subscribe, so that they never depend on the flow itself.
//
// Each instance event starts with a handler that does nothing, so raising it needs no check.
// levelFailed is the one process-wide event: it outlives every level, starts empty, and is raised
// only when it has subscribers.
//
// Not here: the flow (which level end, the popups, the pay-out): game/core/Gameplay.h.

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/base/GameEnums.h"

namespace quiver {

class LevelEvents : public Component {
 public:
  QUIVER_LOOKUP_BASE(LevelEvents, Component)  // looked up through this class: its subclasses answer for it
  LevelEvents();

  // -- events, in the order a level raises them --
  Event<> OnGameStarted;
  Event<int32_t> OnPassedFinishLine;  // arrows that crossed
  Event<> OnLevelFinished;
  Event<LevelFailReason, int32_t> OnLevelFailed;  // reason, arrow count (0 when out of arrows)
  Event<> OnNextLevelRequested;
  Event<> OnRestartLevelRequested;
  Event<> OnClaimedLevelEndMultiplyOffer;
  // Process-wide: shared by all levels; raised in the failed flow right after OnLevelFailed.
  static Event<>& levelFailed();
};

// LevelRequests: what a control may ask of the level loader of "Main" (game/core/LevelLoader.h),
// found on the object tagged "LevelLoader". Both start a level change unless one is under way.
class LevelRequests : public Component {
 public:
  QUIVER_LOOKUP_BASE(LevelRequests, Component)  // looked up through this class: its subclasses answer for it
  virtual void HandleRestartTapped() = 0;       // play the current level again
  virtual void HandleNextTapped() = 0;          // move on to the next level
};

}  // namespace quiver
