#pragma once
// Arrow: one arrow of the swarm's fixed pool. The pool is built with the level and shown or hidden
// by activation (the spawner renders the count); an arrow object is never created or destroyed
// during the run. Its node also carries the capsule the gates, enemies and finish line notice.

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class EnemyHealth;

class Arrow : public Component {
 public:
  Arrow();

  // This arrow was the one that struck an enemy: the enemy and the arrows it took.
  Event<EnemyHealth&, int32_t> OnHitEnemy;

  // Where the arrow stood relative to its parent when the level started; the spawner writes it at
  // its set-up step, the level ends read it to put the arrows back in formation.
  Vec3 InitialLocalPosition{0.0f};

  // Glides back to InitialLocalPosition over duration seconds (out-quad).
  void ResetToInitialPosition(float duration);
  // Raises OnHitEnemy (the enemy calls it on the arrow that struck it).
  void NotifyEnemyHit(EnemyHealth& enemyHealth, int32_t damage);
  // Switches the arrow's capsule on or off (the arrow stays visible either way).
  void SetIsActive(bool active);
};

}  // namespace quiver
