/*
 * Turns the health component's running out into an animation, a vibration and an event that
 * carries both components. Hook makes the connection, at Awake or, failing that, at Start.
 */
#include "game/run/Enemy.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/run/EnemyHealth.h"
#include "game/services/HapticAPI.h"

namespace quiver {

Enemy::Enemy() {
  OnOutOfHitPoints.Subscribe([](Enemy&, EnemyHealth&) {});
}

void Enemy::Hook(bool reportMissing) {
  // Once Awake has hooked the health, Start must not subscribe again, or one death would be
  // handled twice.
  if (_enemyHealth) return;
  _enemyHealth = GetNode().GetComponent<EnemyHealth>();
  if (!_enemyHealth) {
    if (reportMissing) Log::Error("Enemy \"", GetNode().Name(), "\": no EnemyHealth on its object; it can never die");
    return;
  }
  if (!Animator) Animator = GetNode().GetComponentInChildren<AnimationController>(true);
  _enemyHealth->OutOfHitpoints.Subscribe(this, &Enemy::HandleOutOfHitpoints);
}

void Enemy::HandleOutOfHitpoints() {
  if (Animator) Animator->Play(DEATH_STATE);
  HapticAPI::Instance().TriggerEnemyKill();
  OnOutOfHitPoints.Raise(*this, *_enemyHealth);
}

}  // namespace quiver
