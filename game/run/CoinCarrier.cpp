/*
 * Turns an enemy's death into a coin burst and a payment to the wallet. OnEnable finds the Enemy
 * on the same node and subscribes to its event, which later brings the handler the EnemyHealth
 * whose kind selects the base value.
 */
#include "game/run/CoinCarrier.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/base/CoinArithmetic.h"
#include "game/economy/WalletAPI.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/services/EnemyCoinConfig.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

namespace {
const Vec3 BURST_OFFSET{0.0f, 2.0f, 0.0f};
}  // namespace

int32_t CoinsFor(const EnemyCoinConfig& config, EnemyType type) { return config.ValueFor(type, 0); }

void CoinCarrier::OnEnable() {
  _coins = &RemoteConfigAPI::ENEMY_COINS();
  _enemy = GetNode().GetComponent<Enemy>();
  if (!_enemy) {
    Log::Error("CoinCarrier \"", GetNode().Name(), "\": no Enemy on its object; it never pays");
    return;
  }
  _enemy->OnOutOfHitPoints.Subscribe(this, &CoinCarrier::HandleEnemyDied);
}

void CoinCarrier::OnDisable() {
  // Same object: the enemy is alive whenever this runs (OnDisable comes before any destruction).
  if (_enemy) _enemy->OnOutOfHitPoints.Unsubscribe(this, &CoinCarrier::HandleEnemyDied);
  _enemy = nullptr;
}

void CoinCarrier::HandleEnemyDied(Enemy& enemy, EnemyHealth& health) {
  if (BurstTemplate) {
    Node& burst = GetWorld().Instantiate(BurstTemplate, nullptr, true, "CoinBurst");
    // Parented first, so that the offset and scale set next are relative to the enemy.
    burst.SetParent(&enemy.GetNode(), true);
    burst.SetLocalPosition(BURST_OFFSET);
    burst.SetLocalScale(Vec3(1.0f));
  }
  const int32_t base = _coins ? CoinsFor(*_coins, health.EnemyType()) : 0;
  // A base of 5 with a bonus of 2 hands over 7. A kind worth 0 still pays the bonus.
  WalletAPI::Instance().UpdateCoins(coins::SaturatingAdd(base, IdleIncrementBonus));
}

}  // namespace quiver
