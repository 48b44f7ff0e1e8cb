#pragma once
// EnemyHitFeedback: what the player sees when the swarm strikes an enemy. The enemy flashes white
// for a moment when struck, and when it dies a burst of shards flies out of its chest and fades.
// Only looks: the shards have no collider, and nothing is drawn from the random source (the burst's
// directions are fixed), so no ride turns out differently for them.
//
// Steps:
//   Start()    takes the enemy's EnemyHealth and Enemy; listens for the death
//   Update()   starts the flash on the frame the strike is first seen, and ends it

#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace quiver {

class Enemy;
class EnemyHealth;

class EnemyHitFeedback : public Component {
 public:
  static constexpr float FLASH_SECONDS = 0.14f;
  static constexpr int SHARDS = 10;
  static constexpr float BURST_SECONDS = 0.5f;
  static constexpr float BURST_REACH = 1.8f;  // metres the shards fly
  static constexpr float SHARD_SIZE = 0.28f;  // metres

  void Start() override;
  void Update() override;

  [[nodiscard]] bool Flashing() const { return _flashLeft > 0.0f; }

 private:
  void HandleOutOfHitPoints(Enemy& enemy, EnemyHealth& health);
  void EndFlash();

  // A flashed part and its own look, by reference: a part gone by the flash's end is skipped.
  struct Painted {
    NodeRef Part;
    Material Surface;
  };

  EnemyHealth* _health = nullptr;
  bool _struck = false;
  float _flashLeft = 0.0f;
  std::vector<Painted> _painted;
};

// The shards of one burst, on their own node of the level: they fly out, shrink and go.
class HitBurst : public Component {
 public:
  void Update() override;

 private:
  float _age = 0.0f;
};

}  // namespace quiver
