/*
 * Runs two competing ways to end the throw: counting boss deaths, and a repeating check of how
 * long no enemy has died. Throw subscribes to the enemies and launches the arrows, Start begins
 * the check, and each death resets its clock. Whichever path ends first shuts out the other: the
 * boss path stops the check, and the check sets _isDispatched.
 */
#include "game/levelend/ArrowThrower.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/run/Arrow.h"
#include "game/run/Enemy.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/RemoteConfigKeys.h"
#include "sdk/remote/RemoteStore.h"

namespace quiver {

namespace {
float Now(const Component& component) { return static_cast<float>(component.GetTime().GameTime); }
}  // namespace

void ArrowThrower::Throw(const ArrowList& arrows, Callback<void()> onKilledAll, Callback<void()> onKilledSome) {
  GetNode().SetActive(true);
  _bossCount = 0;
  for (const Enemy* enemy : Enemies) {
    if (enemy && enemy->IsBossEnemy()) ++_bossCount;
  }
  _flights.clear();
  for (Enemy* enemy : Enemies) {
    if (enemy) enemy->OnOutOfHitPoints.Subscribe(this, &ArrowThrower::HandleOutOfHitPoints);
  }
  for (Arrow* arrow : arrows) {
    Node& node = arrow->GetNode();
    // Speed-based, so 16 is units per second and not a duration: from z 0 the flight to 1000 would
    // take 62.5 s.
    _flights.push_back(
        Tween::MoveLocalZ(node, FLIGHT_TARGET_Z, FLIGHT_SPEED).SetSpeedBased().SetEase(Ease::Linear));
  }
  _onKilledAll = std::move(onKilledAll);
  _onKilledSome = std::move(onKilledSome);
  OnThrown.Raise();
}

void ArrowThrower::Start() {
  // Throw activated us: give the flights a second to reach the platform before the quiet clock runs.
  _lastEnemyHit = Now(*this) + START_GRACE;
  _levelFailCheck = StartTask(CheckForLevelFailed());
}

Task ArrowThrower::CheckForLevelFailed() {
  for (;;) {
    // Started at time 10 with no deaths, the clock stands at 11, so this holds at the first check
    // past 14.
    if (_lastEnemyHit > 0.0f && Now(*this) - _lastEnemyHit > QUIET_TIME) {
      const bool canFail = RemoteConfigAPI::Store().GetBool(RemoteKeys::CAN_FAIL_AT_LEVEL_END,
                                                            RemoteKeys::CAN_FAIL_AT_LEVEL_END_DEFAULT);
      _isDispatched = true;
      // The check is ending itself, so its handle is dropped first; otherwise an OnDestroy during
      // the report would stop the running task.
      _levelFailCheck = {};
      // Taken out before the call: the level flow may throw again from it, which replaces both.
      const Callback<void()> report = std::move(canFail ? _onKilledSome : _onKilledAll);
      if (report) report();
      GetNode().SetActive(false);
      co_return;
    }
    co_await WaitSeconds(CHECK_INTERVAL);
  }
}

void ArrowThrower::HandleOutOfHitPoints(Enemy& enemy, EnemyHealth& /*health*/) {
  _lastEnemyHit = Now(*this);
  if (enemy.IsBossEnemy()) ++_deadBosses;
  // Ordinary enemies move the clock but not the count. With no boss in Enemies both counts are 0,
  // so the first death wins.
  if (_deadBosses != _bossCount) return;
  HapticAPI::Instance().TriggerLevelSuccess();
  if (_isDispatched) return;
  StopLevelFailChecking();
  _isDispatched = true;
  const Callback<void()> report = std::move(_onKilledAll);  // the one report: dispatched above
  if (report) report();
  GetNode().SetActive(false);
}

void ArrowThrower::StopLevelFailChecking() {
  if (_levelFailCheck.IsNull()) return;
  StopTask(_levelFailCheck);
  _levelFailCheck = {};
}

void ArrowThrower::OnDestroy() {
  StopLevelFailChecking();
  for (const TweenHandle& flight : _flights) flight.Kill(false);
  _flights.clear();
}

}  // namespace quiver
