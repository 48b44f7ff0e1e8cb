#pragma once
// Gameplay: the per-level orchestrator, on the level's object tagged "Gameplay", and the hub of the
// level's events (its LevelEvents, game/base/LevelEvents.h: the rules below core hear them there).
// Listeners in "Main" subscribe to the events of each level's Gameplay when the level loader hands
// it to them; those subscriptions end with the level scene and are never removed.
//
// The flow. At its set-up step Gameplay reads "EndOfLevelType" and arms one level end:
//   0 standard          the standard end's rig is activated; gate run, spread, throw, won or failed
//   1 full-automatic    the bonus run is activated; gate run, bonus run, always won
//   2 semi-automatic    the same with the player widening the row
//   anything else       the standard end (with a warning naming the value)
// The gate run gets its three callbacks (first press, finish line, out of arrows); at the finish
// line OnPassedFinishLine is raised before the level end starts.
//   won     OnLevelFinished, then the won popup. Claim: OnClaimedLevelEndMultiplyOffer, a rewarded
//           video for the raw level just won; paid -> the coins fly, the held-back coins times
//           "LevelEndMultiplier" are paid in, OnNextLevelRequested 0.25 s (real time) later; not
//           paid -> OnNextLevelRequested at once. Decline: the plain held-back coins are paid in,
//           OnNextLevelRequested 0.25 s (real time) later.
//   failed  OnLevelFailed(reason, arrows), levelFailed (if heard), the lose popup; closing it
//           raises OnRestartLevelRequested.
//
// Every callback handed to a neighbour runs at most once (a second report is logged and dropped)
// and never after this Gameplay is gone. StartLevelWonFlow itself has no guard: the level ends
// call it once.
//
// Level data: the seven references below (all of the same level scene), the standard end's rig, the
// bonus run and the navigator left inactive, and the level's ArrowSpawner on this object. A level
// without a navigator (the minimal level) arms nothing: its events are raised from outside.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/base/GameEnums.h"
#include "game/base/LevelEvents.h"
#include "game/levelend/ArrowList.h"

namespace quiver {

class ArrowThrower;
class ArrowsSpreader;
class Enemy;
class GatesNavigator;
class LevelEndBonusWithMultipliers;
class LosePopupRenderer;
class StandardLevelEndPlatform;
class WinPopupRenderer;

// Where one level's flow stands (for tests, debugging and the simulator).
enum class GameplayState : int32_t {
  Idle,        // not set up yet, or nothing to arm (no navigator)
  Armed,       // waiting for the first press
  Running,     // OnGameStarted raised
  LevelEnd,    // OnPassedFinishLine raised: spread and throw, or the bonus run
  Won,         // OnLevelFinished raised, won popup open
  Leaving,     // OnNextLevelRequested raised
  Failed,      // OnLevelFailed raised, lose popup open
  Restarting,  // OnRestartLevelRequested raised
};

class Gameplay : public LevelEvents {
 public:
  // Seconds of real time between paying the won level's coins and asking for the next level.
  static constexpr float NEXT_LEVEL_DELAY = 0.25f;

  // -- level data --
  quiver::GatesNavigator* GatesNavigator = nullptr;
  ArrowsSpreader* ArrowSpreader = nullptr;
  quiver::ArrowThrower* ArrowThrower = nullptr;
  quiver::LevelEndBonusWithMultipliers* LevelEndBonusWithMultipliers = nullptr;
  quiver::WinPopupRenderer* WinPopupRenderer = nullptr;
  quiver::LosePopupRenderer* LosePopupRenderer = nullptr;
  quiver::StandardLevelEndPlatform* StandardLevelEndPlatform = nullptr;

  // -- events: OnGameStarted ... OnClaimedLevelEndMultiplyOffer and levelFailed(), in LevelEvents --

  // -- steps --
  void Start() override;  // reads "EndOfLevelType" and arms that flow

  // -- the flow --
  // Forwards to the navigator (which hands it to the spawner); the upgrades call it.
  void SetInitialArrowCount(int32_t arrows, bool playEffects);
  // The run track's enemies in their order, then the standard end's (bosses among them): a new list.
  [[nodiscard]] std::vector<Enemy*> AllEnemies() const;
  void HandleGameStarted();
  void StartStandardFlow();
  void StartMultiplierFlow(bool isFullAutomatic);
  void StartLevelWonFlow();
  void StartLevelFailFlow(LevelFailReason reason, int32_t arrowCount);

  // -- raising operations (the flows use them; tools and tests may too) --
  void RaisePassedFinishLine(int32_t arrows) { OnPassedFinishLine.Raise(arrows); }
  void RaiseLevelFinished() { OnLevelFinished.Raise(); }
  void RaiseLevelFailed(LevelFailReason reason, int32_t arrowCount);  // then levelFailed, if heard
  void RaiseNextLevelRequested() { OnNextLevelRequested.Raise(); }
  void RaiseRestartLevelRequested() { OnRestartLevelRequested.Raise(); }
  void RaiseClaimedLevelEndMultiplyOffer() { OnClaimedLevelEndMultiplyOffer.Raise(); }

  // -- read-only views --
  [[nodiscard]] GameplayState State() const { return _state; }
  [[nodiscard]] EndOfLevelType ChosenEnd() const { return _chosenEnd; }

 private:
  void Navigate();
  void HandleStandardFinishLine(const ArrowList& arrows);
  void HandleThrowRequested(const ArrowList& arrows);
  void HandleMultiplierFinishLine(const ArrowList& arrows, bool isFullAutomatic);
  void HandleClaim(int32_t level);
  void HandleRewardedCompleted(bool rewarded);
  void HandleRewardedCoinsArrived();
  void HandleDecline();
  void PayAndMoveOn(int32_t withMultiplication);
  void RequestNextLevel();
  void RequestRestart();

  GameplayState _state = GameplayState::Idle;
  EndOfLevelType _chosenEnd = EndOfLevelType::standard;
  ArrowList _thrownArrows;  // the list handed to the throw; its count names a missed boss
  // Lives exactly as long as this Gameplay: callbacks held by others check it before running.
  std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
};

}  // namespace quiver
