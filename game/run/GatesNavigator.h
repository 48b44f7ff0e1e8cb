#pragma once
// GatesNavigator: runs the gate phase of a level, from Navigate until the swarm crosses the finish
// line or runs out of arrows. The player's first press starts the ride at the remote speed
// "GameSpeed"; while the pointer is held the arrows fan out by the steering curve as the mover
// slides across the track; at the finish line steering freezes, the mover glides back to the
// centre and the visible arrows go back to the level flow. The fan is worked out from the
// formation drawn together across the road by FormationScale(), which falls below 1 only once the
// shown arrows, steered to either side, would reach past RoadHalfWidth; it is worked out again
// whenever the count changes, and a steered swarm closes up at once.
//
// Level data: FinishLine, ArrowSpawner, ArrowSpreadData. Found at Start: the mover tagged
// "LeftRightMover" (with its ManualTranslate, FingerMovementReader and LocalPositionClamp), the
// enemies below "MidEnemies", the SplineFollower on "ArrowHolder", the swarm root (Swarm).
// The navigator sits on its own object below the Gameplay object, active when the level loads (the
// road-kill switch looks for it among the active objects there).
//
// Steps:
//   OnEnable()/OnDisable()  subscribe / unsubscribe SetFailResponse to Gameplay::levelFailed()
//   Start()                 finds its partners, records the arrows' formation, sets the drag multiplier
//   Update()                steering, while the pointer is held and not over the interface

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class Arrow;
class ArrowSpawner;
class Enemy;
class FingerMovementReader;
class FinishLine;
class LocalPositionClamp;
class ManualTranslate;
class Node;
class SplineFollower;
struct ArrowSpreadData;

class GatesNavigator : public Component {
 public:
  using FinishedPhaseCallback = Callback<void(std::vector<Arrow*>)>;

  // -- level data --
  quiver::FinishLine* FinishLine = nullptr;
  quiver::ArrowSpawner* ArrowSpawner = nullptr;
  std::shared_ptr<const quiver::ArrowSpreadData> ArrowSpreadData;
  // Half the road's width, edge to edge of the driving surface. A swarm that grows past what the
  // road holds steers in a tighter formation, so every shown arrow stays on the road. The level
  // builder sets it from the level's narrowest track.
  float RoadHalfWidth = DEFAULT_ROAD_HALF_WIDTH;

  static constexpr float DEFAULT_ROAD_HALF_WIDTH = 3.0f;  // the standard six-wide road
  // An arrow's centre keeps this far inside the edge, so the shaft stays over the road too.
  static constexpr float ROAD_EDGE_MARGIN = 0.1f;

  // -- found at Start --
  std::vector<Enemy*> Enemies;
  SplineFollower* arrowHolder = nullptr;
  ManualTranslate* manualTranslate = nullptr;
  FingerMovementReader* fingerMovementReader = nullptr;
  LocalPositionClamp* localPositionClamp = nullptr;
  Node* leftRightMover = nullptr;
  Node* Swarm = nullptr;

  // -- the level flow --
  // Stores the callbacks, listens for the finish line and activates the navigator's object.
  void Navigate(Callback<void()> onGameStarted, FinishedPhaseCallback onFinishedPhase,
                Callback<void()> onRanOutOfArrows);
  void SetInitialArrowCount(int32_t arrows, bool playEffects);
  // The mid-track enemies, in level order (a new list).
  [[nodiscard]] std::vector<Enemy*> AllEnemies();

  [[nodiscard]] bool IsStarted() const { return _isStarted; }
  [[nodiscard]] bool IsLevelFinishPassed() const { return _isLevelFinishPassed; }
  // How much the formation is drawn together across the road for the current count: 1 while the
  // shown arrows fit the road at every steering position, less once they would not.
  [[nodiscard]] float FormationScale() const { return _formationScale; }

  // -- steps --
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void CollectEnemies();
  void Steer();
  void HandleArrowCountChanged(int32_t count);
  // The largest scale at which the first `shown` arrows, steered anywhere across the road, stay
  // within RoadHalfWidth; never above 1.
  [[nodiscard]] float FittingScale(size_t shown) const;
  void HandleOutOfArrows();
  void SetFailResponse();
  void HandleFinishLinePassed();

  bool _isStarted = false;
  bool _enemiesCollected = false;
  std::vector<Arrow*> _arrows;
  std::vector<Vec3> _initialArrowPositions;
  float _smallestX = 0.0f;
  float _largestX = 0.0f;
  FinishedPhaseCallback _onFinishedPhase;
  Callback<void()> _onRanOutOfArrows;
  bool _isLevelFinishPassed = false;
  Callback<void()> _onGameStarted;
  bool _badCurveReported = false;
  bool _hasSteered = false;
  float _formationScale = 1.0f;
  // The place across the road each arrow was last steered to, and what it was worked out from: while
  // the mover and the formation stay, every arrow's place stays too, and only an arrow that was
  // moved off it since is written again.
  std::vector<float> _steeredX;
  uint32_t _steeredFrom[3] = {0, 0, 0};  // the curve's value, the edge arrow's place, the scale (bits)
  bool _steeredRight = false;
};

}  // namespace quiver
