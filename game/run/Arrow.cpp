/*
 * Moves an arrow back to its recorded place, relays its strikes to listeners and switches its
 * collider.
 */
#include "game/run/Arrow.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace quiver {

Arrow::Arrow() {
  OnHitEnemy.Subscribe([](EnemyHealth&, int32_t) {});
}

void Arrow::ResetToInitialPosition(float duration) { Tween::MoveLocal(GetNode(), InitialLocalPosition, duration); }

void Arrow::NotifyEnemyHit(EnemyHealth& enemyHealth, int32_t damage) { OnHitEnemy.Raise(enemyHealth, damage); }

void Arrow::SetIsActive(bool active) {
  // An arrow whose node has no capsule is simply left as it is.
  if (auto* capsule = GetNode().GetComponent<CapsuleCollider>()) capsule->SetEnabled(active);
}

}  // namespace quiver
