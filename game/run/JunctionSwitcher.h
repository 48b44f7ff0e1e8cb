#pragma once
// JunctionSwitcher: takes the swarm down the side of a fork it steers to. Every frame it reads the
// mover's local x: left of the centre line picks path 1 (the fork's left branch), right of it
// path 2 (right branch), exactly 0 keeps the last choice (2 at level start). While a PathAnalyzer
// zone holds the mover, path 1 is forced and the per-frame choice is off. When the arrow holder's
// follower rides through a fork, it moves the follower onto the chosen branch, the distance
// already ridden past the fork carried over, so the ride goes on without a jump.
//
// Forks the swarm can reach join the arriving track as connection 0, the left branch as 1 and the
// right branch as 2; the splines meeting there place control point i at i / (count - 1).
//
// Instance is the most recently created switcher (analyzer zones reach it through it); it is
// cleared when that switcher goes, so a zone never calls a switcher that no longer exists.
//
// Steps:
//   Awake()                 becomes Instance, finds the mover tagged "LeftRightMover" and the first
//                           follower on it or its ancestors, starts on path 2
//   OnEnable()/OnDisable()  listen / stop listening to the follower's junction notice
//   Update()                the per-frame choice
//   OnDestroy()             clears Instance if it is this one

#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/spline/JunctionPass.h"

namespace quiver {

class Node;
class SplineFollower;

class JunctionSwitcher : public Component {
 public:
  static constexpr int LEFT_PATH = 1;
  static constexpr int RIGHT_PATH = 2;

  static JunctionSwitcher* Instance;

  // -- found at Awake --
  Node* leftRightMover = nullptr;
  SplineFollower* splineFollower = nullptr;

  // -- state --
  int leftOrRight = RIGHT_PATH;
  bool bruteSet = false;

  // Forces path 1; settingUp on turns the per-frame choice off, off turns it back on.
  void SetBruteLeftRight(bool settingUp);

  // -- steps --
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleJunctionPassed(const std::vector<JunctionPass>& passed);

  NodeRef _followerNode;
};

}  // namespace quiver
