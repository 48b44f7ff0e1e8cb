#pragma once
// EnemyHealth: an enemy's hit points and the strike rule. The whole swarm strikes an enemy once:
// the first shape to enter the enemy's trigger volume settles it. The enemy takes
// min(count, maxHealth) arrows from the swarm, shows that many stuck in its chest, and raises
// OutOfHitpoints when the swarm had at least maxHealth arrows. When count equals maxHealth both
// happen, the swarm's running out first.
//
// Level data: enemyType, arrowToSpawn (the stuck-arrow template), chestPoint. The enemy's node
// carries the trigger volume and, beside this, an Enemy.
//
// Steps:
//   Start()           finds the level's spawner and takes the hit points for its kind
//                     from the remote record "EnemyHP" (shields and unknown kinds: 1)
//   OnTriggerEnter()  the strike, once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/base/GameEnums.h"

namespace quiver {

class ArrowSpawner;
class Node;
struct EnemyHPConfig;

// Hit points for a kind: the record's field for giant to horde, 1 for any other kind.
[[nodiscard]] int32_t HitPointsFor(const EnemyHPConfig& config, EnemyType type);

class EnemyHealth : public Component {
 public:
  // Scatter of the stuck arrows around the chest, on world x and y together.
  static constexpr float GIANT_SPREAD_MIN = -0.8f;
  static constexpr float GIANT_SPREAD_MAX = 0.8f;
  static constexpr float SPREAD_MIN = -0.3f;
  static constexpr float SPREAD_MAX = 0.2f;

  EnemyHealth();

  // -- level data --
  quiver::EnemyType enemyType = quiver::EnemyType::regular;
  Template arrowToSpawn;
  Node* chestPoint = nullptr;

  // -- run time --
  int32_t maxHealth = 1;
  quiver::ArrowSpawner* arrowSpawner = nullptr;
  bool gotAlreadyHit = false;
  float spreadRange = 0.0f;

  // -- events --
  Event<> OutOfHitpoints;

  [[nodiscard]] quiver::EnemyType EnemyType() const { return enemyType; }

  // -- steps --
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void SetUp();
  void PlaceStuckArrow();

  bool _setUp = false;
};

}  // namespace quiver
