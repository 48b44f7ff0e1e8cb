/*
 * Drives one level from its first press to the request for the next level or for a restart. Start
 * picks the level end and reaches Navigate, which gives the gate run its callbacks; from there
 * control moves on as the neighbours call back. A step that changes _state does so before it
 * raises the matching event, so listeners read the new state. A missing spreader, thrower, bonus
 * run or popup is logged and its stage skipped, so the flow still reaches its end.
 */
#include "game/core/Gameplay.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/base/EnumNames.h"
#include "game/base/PreferenceKeys.h"
#include "game/economy/WalletAPI.h"
#include "game/levelend/ArrowThrower.h"
#include "game/levelend/ArrowsSpreader.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/StandardLevelEndPlatform.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/Enemy.h"
#include "game/run/GatesNavigator.h"
#include "game/services/AdsAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/RemoteConfigKeys.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver {

namespace {

// A callback for a neighbour of the flow: it runs at most once (a second report is logged and
// dropped, so a level never ends twice) and never after the Gameplay that made it is gone (an
// advertisement may report after its level was left). Callbacks sharing `called` are one answer
// between them: the first of them to come is the only one that runs. The body is a callback of its
// own, so every body of one signature shares the one guard.
template <class... Args>
Callback<void(Args...)> Once(std::weak_ptr<const bool> life, std::shared_ptr<bool> called, const char* what,
                             std::type_identity_t<Callback<void(Args...)>> body) {
  // The token is held weakly, so a callback kept by a neighbour does not prolong it. The flag is
  // held by shared pointer, so copies of this callback and its siblings all see the same answer.
  return [life = std::move(life), called = std::move(called), what, body = std::move(body)](Args... args) {
    // Checked before anything else because the bodies capture a bare Gameplay pointer; a late
    // report is dropped without a log line.
    if (life.expired()) return;
    if (*called) {
      Log::Warning("Gameplay: ", what, " came after the level had its answer; ignored");
      return;
    }
    *called = true;
    // The flag is already set at this point, so a body that makes the neighbour report again from
    // inside this call meets the guard instead of running twice.
    body(std::forward<Args>(args)...);
  };
}

template <class... Args>
Callback<void(Args...)> Once(std::weak_ptr<const bool> life, const char* what,
                             std::type_identity_t<Callback<void(Args...)>> body) {
  // Makes a new flag on each call, so this callback shares its answer with no other.
  return Once<Args...>(std::move(life), std::make_shared<bool>(false), what, std::move(body));
}

// "EndOfLevelType" as the flow uses it: the remote value when it names a level end, otherwise the
// standard end, and then the odd value goes to the log so that whoever set it can mend it.
EndOfLevelType ReadEndOfLevelType() {
  // The raw number is read only to check and log it; the value returned below comes from the
  // accessor.
  const int32_t stored =
      RemoteConfigAPI::Store().GetInt(RemoteKeys::END_OF_LEVEL_TYPE, RemoteKeys::END_OF_LEVEL_TYPE_DEFAULT);
  if (!ValueNumbered(END_OF_LEVEL_TYPE_NAMES, stored)) {
    Log::Warning("Gameplay: remote \"", RemoteKeys::END_OF_LEVEL_TYPE, "\" is ", stored,
                 ", which names no level end; playing the standard end (set it to 0 standard, 1 full-automatic "
                 "or 2 semi-automatic bonus run)");
  }
  return RemoteConfigAPI::END_OF_LEVEL_TYPE();
}

}  // namespace

void Gameplay::RaiseLevelFailed(LevelFailReason reason, int32_t arrowCount) {
  // The event with the details goes first, ahead of levelFailed, which carries neither reason nor
  // count.
  OnLevelFailed.Raise(reason, arrowCount);
  if (!levelFailed().Empty()) levelFailed().Raise();
}

// [SECTION] set-up

void Gameplay::Start() {
  if (!GatesNavigator) {
    // The minimal level: a bare event hub whose events are raised from outside.
    Log::Info("Gameplay: no gate run in this level (GatesNavigator is not set); no level end is armed");
    // The remote value is not read on this path: _state stays Idle and _chosenEnd keeps its
    // default.
    return;
  }
  _chosenEnd = ReadEndOfLevelType();
  switch (_chosenEnd) {
    case EndOfLevelType::multipliers_fullautomatic:
      StartMultiplierFlow(true);
      break;
    case EndOfLevelType::multipliers_semiautomatic:
      StartMultiplierFlow(false);
      break;
    case EndOfLevelType::standard:
      StartStandardFlow();
      break;
  }
}

void Gameplay::SetInitialArrowCount(int32_t arrows, bool playEffects) {
  if (!GatesNavigator) {
    Log::Warning("Gameplay::SetInitialArrowCount: the level has no GatesNavigator; the count stays as it is");
    return;
  }
  GatesNavigator->SetInitialArrowCount(arrows, playEffects);
}

std::vector<Enemy*> Gameplay::AllEnemies() const {
  std::vector<Enemy*> enemies;
  // Either source may be missing, and with neither set the list is empty. Entries are passed on
  // without a null check.
  if (GatesNavigator) enemies = GatesNavigator->AllEnemies();
  if (ArrowThrower) {
    const std::vector<Enemy*> bosses = ArrowThrower->AllEnemies();
    enemies.insert(enemies.end(), bosses.begin(), bosses.end());
  }
  return enemies;
}

void Gameplay::HandleGameStarted() {
  // Only Armed moves to Running, so a start raised from outside cannot pull a later state back.
  // The event goes out in either case.
  if (_state == GameplayState::Armed) _state = GameplayState::Running;
  OnGameStarted.Raise();
}

// [SECTION] the two level ends

void Gameplay::StartStandardFlow() {
  if (StandardLevelEndPlatform) {
    StandardLevelEndPlatform->GetNode().SetActive(true);
  } else {
    Log::Error(
        "Gameplay: StandardLevelEndPlatform is not set; the standard end's rig stays hidden (give the level "
        "its standard end)");
  }
  // Set again because this method is public: called without Start, it could find another end here,
  // and Navigate would choose the wrong finish-line handler.
  _chosenEnd = EndOfLevelType::standard;
  Navigate();
}

void Gameplay::StartMultiplierFlow(bool isFullAutomatic) {
  if (LevelEndBonusWithMultipliers) {
    LevelEndBonusWithMultipliers->GetNode().SetActive(true);
  } else {
    Log::Error(
        "Gameplay: LevelEndBonusWithMultipliers is not set; the bonus run stays hidden (give the level its "
        "bonus end)");
  }
  _chosenEnd = isFullAutomatic ? EndOfLevelType::multipliers_fullautomatic : EndOfLevelType::multipliers_semiautomatic;
  Navigate();
}

void Gameplay::Navigate() {
  if (!GatesNavigator) {
    Log::Error("Gameplay: GatesNavigator is not set; the gate run cannot start (give the level its navigator)");
    return;
  }
  // Set before the callbacks are handed over, so that a first press reported from within the call
  // already finds Armed.
  _state = GameplayState::Armed;
  // The choice is copied into the callbacks by value, so a later change of _chosenEnd does not
  // alter a run that is already armed.
  const bool standard = _chosenEnd == EndOfLevelType::standard;
  const bool fullAutomatic = _chosenEnd == EndOfLevelType::multipliers_fullautomatic;
  // The finish line and running out are one answer: after the finish line no running-out report comes.
  auto ended = std::make_shared<bool>(false);
  // The first press has a flag of its own. If it shared `ended`, the press would use up the answer
  // and the finish line would be dropped.
  GatesNavigator->Navigate(Once<>(_life, "the gate run's first press", [this] { HandleGameStarted(); }),
                           Once<ArrowList>(_life, ended, "the gate run's finish line",
                                           [this, standard, fullAutomatic](const ArrowList& arrows) {
                                             if (standard) {
                                               HandleStandardFinishLine(arrows);
                                             } else {
                                               HandleMultiplierFinishLine(arrows, fullAutomatic);
                                             }
                                           }),
                           Once<>(_life, ended, "the gate run's out-of-arrows report",
                                  [this] { StartLevelFailFlow(LevelFailReason::out_of_arrows, 0); }));
}

void Gameplay::HandleStandardFinishLine(const ArrowList& arrows) {
  _state = GameplayState::LevelEnd;
  RaisePassedFinishLine(static_cast<int32_t>(arrows.size()));
  if (!ArrowSpreader) {
    Log::Error(
        "Gameplay: ArrowSpreader is not set; the arrows are thrown without a spread (give the standard end "
        "its spreader)");
    HandleThrowRequested(arrows);
    return;
  }
  // The throw works with the list the spreader hands back, which need not be the one given to it.
  ArrowSpreader->Spread(arrows,
                        Once<const ArrowList&>(_life, "the spreader's throw request",
                                               [this](const ArrowList& spread) { HandleThrowRequested(spread); }));
}

void Gameplay::HandleThrowRequested(const ArrowList& arrows) {
  // Kept as a member because the missed-boss report may come long after the caller's list is gone;
  // its count is read only when that report runs.
  _thrownArrows = arrows;
  if (!ArrowThrower) {
    Log::Error(
        "Gameplay: ArrowThrower is not set; with no bosses to miss the level is won (give the standard end "
        "its thrower)");
    StartLevelWonFlow();
    return;
  }
  // One flag for both reports: whichever comes first decides between won and failed.
  auto answered = std::make_shared<bool>(false);
  ArrowThrower->Throw(
      _thrownArrows, Once<>(_life, answered, "the throw's all-killed report", [this] { StartLevelWonFlow(); }),
      Once<>(_life, answered, "the throw's missed-boss report",
             [this] { StartLevelFailFlow(LevelFailReason::missed_boss, static_cast<int32_t>(_thrownArrows.size())); }));
}

void Gameplay::HandleMultiplierFinishLine(const ArrowList& arrows, bool isFullAutomatic) {
  _state = GameplayState::LevelEnd;
  RaisePassedFinishLine(static_cast<int32_t>(arrows.size()));
  if (!LevelEndBonusWithMultipliers) {
    Log::Error(
        "Gameplay: LevelEndBonusWithMultipliers is not set; the level is won at the finish line (give the "
        "level its bonus end)");
    StartLevelWonFlow();
    return;
  }
  // The spawner is looked up on this component's own node, not taken from a field. When there is
  // none, the null pointer is still passed on and the run starts.
  ArrowSpawner* spawner = GetNode().GetComponent<ArrowSpawner>();
  if (!spawner) Log::Error("Gameplay: no ArrowSpawner on the Gameplay object; the bonus run gets none (add it there)");
  LevelEndBonusWithMultipliers->StartFlow(isFullAutomatic, arrows, spawner,
                                          Once<>(_life, "the bonus run's end", [this] { StartLevelWonFlow(); }));
}

// [SECTION] won

void Gameplay::StartLevelWonFlow() {
  // Read before OnLevelFinished is raised, because a listener may advance the stored level. If 7
  // was just won and a listener stores 8, the claim still asks for its video with 7.
  const int32_t level = GetWorld().GetSystem<Preferences>().Store().GetInt(PreferenceKeys::Level, 1);
  _state = GameplayState::Won;
  RaiseLevelFinished();
  if (!WinPopupRenderer) {
    Log::Error(
        "Gameplay: WinPopupRenderer is not set; the plain coins are paid and the next level follows (give the "
        "level its won popup)");
    // Without a popup nobody can claim, so the level is settled like a decline, with a multiplier
    // of 1.
    HandleDecline();
    return;
  }
  auto answered = std::make_shared<bool>(false);
  // Claim and decline share one flag, so a level cannot be paid both ways. The third callback is
  // empty because nothing in the flow waits for it.
  WinPopupRenderer->Render(Once<>(_life, answered, "the won popup's claim", [this, level] { HandleClaim(level); }),
                           Once<>(_life, answered, "the won popup's decline", [this] { HandleDecline(); }), [] {});
}

void Gameplay::HandleClaim(int32_t level) {
  // Raised at the claim itself, before the video's outcome is known, so it also goes out for a
  // video that ends without a reward.
  RaiseClaimedLevelEndMultiplyOffer();
  AdsAPI::ShowRewarded(level, Once<bool>(_life, "the rewarded video's outcome",
                                         [this](bool rewarded) { HandleRewardedCompleted(rewarded); }));
}

void Gameplay::HandleRewardedCompleted(bool rewarded) {
  if (!rewarded) {
    // No reward, no payout: the wallet drops the held-back coins when the next level is asked for.
    RequestNextLevel();
    return;
  }
  // This point is reached only through the popup's own claim, so the popup was set when the flow
  // came here. Payment waits until the coins have arrived.
  WinPopupRenderer->FlyRewardedCoins(
      Once<>(_life, "the rewarded coins' arrival", [this] { HandleRewardedCoinsArrived(); }));
}

// The multiplier is read at arrival: with a value of 3, 40 held-back coins are paid as 120.
void Gameplay::HandleRewardedCoinsArrived() { PayAndMoveOn(RemoteConfigAPI::LEVEL_END_MULTIPLIER()); }

void Gameplay::HandleDecline() { PayAndMoveOn(1); }

void Gameplay::PayAndMoveOn(int32_t withMultiplication) {
  // The coins must move before the next level is asked for, since that request drops whatever is
  // still held back. The state stays Won during the delay.
  WalletAPI::Instance().MoveTemporaryToRegular(withMultiplication);
  // Real time: a game slowed or paused behind the popup still moves on.
  Tween::DelayedCall(GetNode(), NEXT_LEVEL_DELAY, [this] { RequestNextLevel(); }).SetRealTime();
}

void Gameplay::RequestNextLevel() {
  _state = GameplayState::Leaving;
  RaiseNextLevelRequested();
}

// [SECTION] failed

void Gameplay::StartLevelFailFlow(LevelFailReason reason, int32_t arrowCount) {
  _state = GameplayState::Failed;
  // Running out of arrows arrives here with a count of 0, a missed boss with the number thrown: 12
  // arrows give missed_boss and 12.
  RaiseLevelFailed(reason, arrowCount);
  if (!LosePopupRenderer) {
    Log::Error("Gameplay: LosePopupRenderer is not set; the level restarts at once (give the level its lose popup)");
    // Without a popup the state goes from Failed to Restarting within this one call, after the
    // failure events were raised.
    RequestRestart();
    return;
  }
  LosePopupRenderer->Render(Once<>(_life, "the lose popup's closing", [this] { RequestRestart(); }));
}

void Gameplay::RequestRestart() {
  _state = GameplayState::Restarting;
  RaiseRestartLevelRequested();
}

}  // namespace quiver
