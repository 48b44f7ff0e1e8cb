#pragma once
// ArrowThrower: the throw of the standard end. Every arrow flies straight ahead along its parent's
// z at 16 units per second; the enemies on the platform (bosses among them) take arrows as the
// run's enemies do. The level is won the moment every boss is down; when no enemy of the platform
// has died for 3 s the level ends anyway: failed (missed boss), or won when the remote switch
// "CanFailAtLevelEnd" is off. Exactly one of the two callbacks comes, once.
//
//   thrower.Throw(arrows, [&] { StartLevelWonFlow(); }, [&] { StartLevelFailFlow(...); });
//
// Level data: Enemies (every enemy of the standard end, bosses and others). Its object stays
// inactive until Throw activates it; it deactivates itself when it has reported.
//
// Steps:
//   Start()      (its first active frame) the time-out clock starts 1 s ahead and the check runs
//   OnDestroy()  stops the check and every flight

#include <cstdint>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/levelend/ArrowList.h"

namespace quiver {

class Enemy;
class EnemyHealth;

class ArrowThrower : public Component {
 public:
  static constexpr float FLIGHT_SPEED = 16.0f;  // units per second
  static constexpr float FLIGHT_TARGET_Z = 1000.0f;
  static constexpr float START_GRACE = 1.0f;     // s added to the clock when the throw begins
  static constexpr float QUIET_TIME = 3.0f;      // s without a death that end the level
  static constexpr float CHECK_INTERVAL = 0.1f;  // s between time-out checks

  // -- level data --
  std::vector<Enemy*> Enemies;

  // -- steps --
  void Start() override;
  void OnDestroy() override;

  // Throws the arrows; later calls exactly one of the callbacks, once.
  void Throw(const ArrowList& arrows, Callback<void()> onKilledAll, Callback<void()> onKilledSome);
  // Raised by Throw, as the arrows leave.
  Event<> OnThrown;
  // The platform's enemies, a new list in array order.
  [[nodiscard]] std::vector<Enemy*> AllEnemies() const { return Enemies; }
  // Stops the time-out check if one runs; the bosses alone decide then.
  void StopLevelFailChecking();

  // -- read-only views (tests, debugging) --
  [[nodiscard]] bool IsDispatched() const { return _isDispatched; }
  [[nodiscard]] int32_t DeadBosses() const { return _deadBosses; }
  [[nodiscard]] int32_t BossCount() const { return _bossCount; }
  [[nodiscard]] float LastEnemyHit() const { return _lastEnemyHit; }
  [[nodiscard]] bool IsCheckingForLevelFailed() const { return !_levelFailCheck.IsNull(); }

 private:
  Task CheckForLevelFailed();
  void HandleOutOfHitPoints(Enemy& enemy, EnemyHealth& health);

  Callback<void()> _onKilledAll;
  Callback<void()> _onKilledSome;
  float _lastEnemyHit = -1.0f;
  bool _isDispatched = false;
  int32_t _deadBosses = 0;
  std::vector<TweenHandle> _flights;  // one for each arrow thrown
  int32_t _bossCount = 0;
  TaskHandle _levelFailCheck;
};

}  // namespace quiver
