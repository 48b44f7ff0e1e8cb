#pragma once
// Enemy: an enemy's death and the event the rest of the game hears. It sits beside EnemyHealth;
// when the health runs out it plays "Death", asks for the kill vibration and raises
// OnOutOfHitPoints. The dead enemy stays in the level, arrows in its chest.
//
// Level data: Animator (the controller with a "Death" state; when unset, the first one on the
// enemy's node or below it), IsBoss (a boss of the standard level end).
//
// Steps:
//   Awake()   takes the EnemyHealth on its node and listens for it running out (again at
//             Start if the health was added after the enemy woke)

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace quiver {

class AnimationController;
class EnemyHealth;

class Enemy : public Component {
 public:
  static constexpr const char* DEATH_STATE = "Death";

  Enemy();

  // -- level data --
  AnimationController* Animator = nullptr;
  bool IsBoss = false;

  // -- events --
  Event<Enemy&, EnemyHealth&> OnOutOfHitPoints;

  [[nodiscard]] bool IsBossEnemy() const { return IsBoss; }
  [[nodiscard]] EnemyHealth* Health() const { return _enemyHealth; }

  // -- steps --
  void Awake() override { Hook(false); }
  void Start() override { Hook(true); }

 private:
  void Hook(bool reportMissing);
  void HandleOutOfHitpoints();

  EnemyHealth* _enemyHealth = nullptr;
};

}  // namespace quiver
