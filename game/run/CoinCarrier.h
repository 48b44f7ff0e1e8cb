#pragma once
// CoinCarrier: pays for a kill. On an enemy that pays (beside Enemy and EnemyHealth); when the
// enemy dies it shows the coin burst 2 units above the enemy, then hands the wallet the kill's
// value: the remote coins for the enemy's kind ("EnemyCoin"; shields 0) plus IdleIncrementBonus,
// which the income upgrade writes after each level load. The wallet applies its own multiplier.
//
// Level data: BurstTemplate (the coin burst; its template decides whether it removes itself).
//
// Steps:
//   OnEnable()   takes the coin record and listens for the enemy's death
//   OnDisable()  stops listening (so an enemy shown again never pays twice)

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/base/GameEnums.h"

namespace quiver {

class Enemy;
class EnemyHealth;
struct EnemyCoinConfig;

// Coins for a kind: the record's field for giant to horde, 0 for any other kind.
[[nodiscard]] int32_t CoinsFor(const EnemyCoinConfig& config, EnemyType type);

class CoinCarrier : public Component {
 public:
  // -- level data --
  Template BurstTemplate;

  // -- set by the income upgrade --
  int32_t IdleIncrementBonus = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleEnemyDied(Enemy& enemy, EnemyHealth& health);

  const EnemyCoinConfig* _coins = nullptr;
  Enemy* _enemy = nullptr;
};

}  // namespace quiver
