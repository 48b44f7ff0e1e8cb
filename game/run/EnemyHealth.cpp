/*
 * Settles the swarm's collision with an enemy from the count the spawner holds at that moment. The
 * first trigger entry places the stuck arrows, notifies the striking arrow, takes the damage from
 * the spawner and last raises the event that Enemy turns into a death.
 */
#include "game/run/EnemyHealth.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/services/EnemyHPConfig.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

int32_t HitPointsFor(const EnemyHPConfig& config, EnemyType type) { return config.Get(type); }

EnemyHealth::EnemyHealth() {
  OutOfHitpoints.Subscribe([] {});
}

void EnemyHealth::Start() { SetUp(); }

void EnemyHealth::SetUp() {
  if (_setUp) return;
  _setUp = true;
  arrowSpawner = GetWorld().FindObjectOfType<quiver::ArrowSpawner>();
  maxHealth = HitPointsFor(RemoteConfigAPI::ENEMY_HP(), enemyType);
}

void EnemyHealth::OnTriggerEnter(Collider& other) {
  if (gotAlreadyHit) return;
  gotAlreadyHit = true;
  // Triggers are heard before the frame's Starts: a strike in the very first frame sets up first.
  SetUp();
  if (!arrowSpawner) {
    Log::Error("EnemyHealth \"", GetNode().Name(), "\": no active ArrowSpawner in the level; the strike takes nothing");
    return;
  }

  // Copied before DecrementArrows lowers it, as the kill test at the end needs the size on
  // contact.
  const int32_t count = arrowSpawner->CurrentArrowCount();
  // With 10 arrows against 4 hit points the damage is 4 and the enemy dies; with 3 against 4 it is
  // 3 and the enemy survives.
  const int32_t damage = std::max(0, std::min(count, maxHealth));
  for (int32_t i = 0; i < damage; ++i) PlaceStuckArrow();

  if (auto* arrow = other.GetNode().GetComponent<Arrow>()) arrow->NotifyEnemyHit(*this, damage);
  arrowSpawner->DecrementArrows(damage);
  if (count >= maxHealth) OutOfHitpoints.Raise();
}

void EnemyHealth::PlaceStuckArrow() {
  const bool giant = enemyType == quiver::EnemyType::giant;
  // One draw serves both x and y, so the arrows scatter along a diagonal. It comes before the
  // template check, so the shared random sequence advances equally without a template.
  spreadRange = giant ? Random::Shared().Range(GIANT_SPREAD_MIN, GIANT_SPREAD_MAX)
                      : Random::Shared().Range(SPREAD_MIN, SPREAD_MAX);
  if (!arrowToSpawn) return;
  Node* chest = chestPoint ? chestPoint : &GetNode();
  const Vec3 p = chest->Position();
  Node& stuck = GetWorld().Instantiate(arrowToSpawn, nullptr, true, "StuckArrow");
  stuck.SetPosition(Vec3(p.x + spreadRange, p.y + spreadRange, p.z));
  stuck.SetRotation(Euler(Vec3(90.0f, 0.0f, 0.0f)));
  stuck.SetParent(chest, true);
}

}  // namespace quiver
