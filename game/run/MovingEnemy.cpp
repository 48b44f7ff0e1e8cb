/*
 * Keeps an enemy still until the level's start event, then releases its spline follower and nav
 * agent, and stops both for good once its hit points run out. Either of the two may be absent, so
 * each is checked before use.
 */
#include "game/run/MovingEnemy.h"

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "game/base/LevelEvents.h"
#include "game/run/Enemy.h"
#include "game/base/SceneTags.h"

namespace quiver {

void MovingEnemy::Start() {
  Node& node = GetNode();
  _follower = node.GetComponent<SplineFollower>();
  _agent = node.GetComponent<NavAgent>();
  // Done before the early return below, so an enemy in a level without LevelEvents is still held.
  Hold();
  if (Enemy* enemy = node.GetComponentInChildren<Enemy>(true)) {
    enemy->OnOutOfHitPoints.Subscribe(this, &MovingEnemy::HandleOutOfHitPoints);
  }
  Node* flow = GetWorld().FindWithTag(Tags::GAMEPLAY);
  LevelEvents* gameplay = flow ? flow->GetComponent<LevelEvents>() : nullptr;
  if (!gameplay) {
    Log::Warning("MovingEnemy \"", node.Name(), "\": no Gameplay in the level; it stays where it stands");
    return;
  }
  gameplay->OnGameStarted.Subscribe(this, &MovingEnemy::HandleGameStarted);
}

void MovingEnemy::Hold() {
  if (_follower) _follower->FollowSpeed = 0.0f;
  if (_agent) _agent->IsStopped = true;
  _moving = false;
}

void MovingEnemy::HandleGameStarted() {
  // An enemy downed before the start must not be set moving by the start event.
  if (_down) return;
  if (_follower) _follower->FollowSpeed = RideSpeed;
  if (_agent) _agent->IsStopped = false;
  _moving = true;
}

void MovingEnemy::HandleOutOfHitPoints(Enemy& /*enemy*/, EnemyHealth& /*health*/) {
  _down = true;
  Hold();
}

}  // namespace quiver
