#pragma once
// MovingEnemy: makes a mid-track enemy that moves (a rider on the track or a walker onto the road)
// wait for the ride. While the swarm waits at the start nothing moves, so nothing can walk or ride
// into a swarm that has not set off; from the player's first press the rider's follower rides at
// RideSpeed and the walker's navigation agent walks. Once the enemy is down it stops where it fell.
//
// It sits on the moving node: a rider's node carries the SplineFollower (and the JunctionScript
// that picks its branches), a walker's the NavAgent (and the CubeAI that sends it). The Enemy is
// on that node or below it (a rider's figure stands at its sideways offset below it).
//
// Level data: RideSpeed (track units a second, riders only).
//
// Steps:
//   Start()   holds the follower or agent still and listens to the level's Gameplay and the Enemy

#include "engine/scene/Component.h"

namespace quiver {

class Enemy;
class EnemyHealth;
class NavAgent;
class SplineFollower;

class MovingEnemy : public Component {
 public:
  float RideSpeed = 0.0f;

  void Start() override;

  [[nodiscard]] bool IsMoving() const { return _moving; }

 private:
  void HandleGameStarted();
  void HandleOutOfHitPoints(Enemy& enemy, EnemyHealth& health);
  void Hold();

  SplineFollower* _follower = nullptr;
  NavAgent* _agent = nullptr;
  bool _moving = false;
  bool _down = false;
};

}  // namespace quiver
