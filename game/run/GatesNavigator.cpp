#include "game/run/GatesNavigator.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/drag/LocalPositionClamp.h"
#include "engine/drag/ManualTranslate.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/base/LevelEvents.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/ArrowSpreadData.h"
#include "game/run/Enemy.h"
#include "game/run/FinishLine.h"
#include "game/run/Swarm.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {
constexpr float MOVER_RESET_SECONDS = 0.5f;
// Steering positions tried across the road when fitting the formation (besides the curve's keys).
constexpr int FIT_SAMPLES = 64;
}  // namespace

void GatesNavigator::Navigate(Callback<void()> onGameStarted, FinishedPhaseCallback onFinishedPhase,
                              Callback<void()> onRanOutOfArrows) {
  _onGameStarted = std::move(onGameStarted);
  _onFinishedPhase = std::move(onFinishedPhase);
  _onRanOutOfArrows = std::move(onRanOutOfArrows);
  if (FinishLine) {
    // A second Navigate must not make one crossing dispatch twice.
    FinishLine->OnFinishLinePassed.Unsubscribe(this, &GatesNavigator::HandleFinishLinePassed);
    FinishLine->OnFinishLinePassed.Subscribe(this, &GatesNavigator::HandleFinishLinePassed);
  } else {
    Log::Error("GatesNavigator: no FinishLine set; the gate run can never end at the finish");
  }
  GetNode().SetActive(true);
}

void GatesNavigator::SetInitialArrowCount(int32_t arrows, bool playEffects) {
  if (ArrowSpawner) ArrowSpawner->SetInitialArrowCount(arrows, playEffects);
}

std::vector<Enemy*> GatesNavigator::AllEnemies() {
  // The level flow may ask before the navigator's first frame (right after the level loads).
  if (!_enemiesCollected) CollectEnemies();
  return Enemies;
}

void GatesNavigator::OnEnable() { LevelEvents::levelFailed().Subscribe(this, &GatesNavigator::SetFailResponse); }

void GatesNavigator::OnDisable() { LevelEvents::levelFailed().Unsubscribe(this, &GatesNavigator::SetFailResponse); }

void GatesNavigator::CollectEnemies() {
  _enemiesCollected = true;
  Node* midEnemies = GetWorld().FindWithTag(Tags::MID_ENEMIES);
  Enemies = midEnemies ? midEnemies->GetComponentsInChildren<Enemy>(true) : std::vector<Enemy*>{};
}

void GatesNavigator::Start() {
  World& world = GetWorld();

  leftRightMover = world.FindWithTag(Tags::LEFT_RIGHT_MOVER);
  if (leftRightMover) {
    localPositionClamp = leftRightMover->GetComponent<LocalPositionClamp>();
    fingerMovementReader = leftRightMover->GetComponent<FingerMovementReader>();
    manualTranslate = leftRightMover->GetComponent<ManualTranslate>();
  } else {
    Log::Error("GatesNavigator: no active object tagged \"LeftRightMover\"; the swarm cannot be steered");
  }

  CollectEnemies();

  if (Node* holder = world.FindWithTag(Tags::ARROW_HOLDER)) arrowHolder = holder->GetComponent<SplineFollower>();
  if (!arrowHolder) {
    Log::Error("GatesNavigator: no SplineFollower on an active object tagged \"ArrowHolder\"; the swarm cannot ride");
  }

  if (auto* swarm = world.FindObjectOfType<quiver::Swarm>()) Swarm = &swarm->GetNode();

  if (!ArrowSpawner) {
    ArrowSpawner = world.FindObjectOfType<quiver::ArrowSpawner>();
    if (ArrowSpawner) Log::Warning("GatesNavigator: ArrowSpawner not set; using the level's only spawner");
  }
  if (ArrowSpawner) {
    ArrowSpawner->OnRanOutOfArrows.Subscribe(this, &GatesNavigator::HandleOutOfArrows);
    ArrowSpawner->OnArrowCountChanged.Subscribe(this, &GatesNavigator::HandleArrowCountChanged);
  }

  _arrows = Swarm ? Swarm->GetComponentsInChildren<Arrow>(true) : std::vector<Arrow*>{};
  _steeredX.clear();
  _initialArrowPositions.clear();
  _initialArrowPositions.reserve(_arrows.size());
  for (Arrow* arrow : _arrows) _initialArrowPositions.push_back(arrow->GetNode().LocalPosition());
  if (!_initialArrowPositions.empty()) {
    const auto [least, most] = std::minmax_element(_initialArrowPositions.begin(), _initialArrowPositions.end(),
                                                   [](const Vec3& a, const Vec3& b) { return a.x < b.x; });
    _smallestX = least->x;
    _largestX = most->x;
  }
  if (ArrowSpawner) _formationScale = FittingScale(static_cast<size_t>(std::max(ArrowSpawner->CurrentArrowCount(), 0)));

  if (fingerMovementReader) fingerMovementReader->Multiplier = RemoteConfigAPI::TOUCH_SENSITIVITY();
}

void GatesNavigator::Update() {
  if (_isLevelFinishPassed) return;

  Input& input = GetWorld().GetSystem<Input>();
  // No finger, no steering: asked first, so a level waiting for its first touch asks the interface
  // for no hit test (which would also lay it out again mid-frame; the start of the next frame and
  // the drawing lay it out anyway, and nothing between reads a rectangle that Update moved).
  if (!input.GetPointerHeld()) return;
  // A press on a button of the interface is the button's, not the swarm's, even once it slides off.
  if (input.PressBeganOverInterface() || input.IsPointerOverInterface()) return;

  if (!_isStarted) {
    _isStarted = true;
    if (arrowHolder) arrowHolder->FollowSpeed = RemoteConfigAPI::GAME_SPEED();
    if (_onGameStarted) _onGameStarted();
  }
  Steer();
}

float GatesNavigator::FittingScale(size_t shown) const {
  shown = std::min(shown, _initialArrowPositions.size());
  if (shown == 0) return 1.0f;
  const float room = RoadHalfWidth - ROAD_EDGE_MARGIN;

  // The steered places are linear in the formation's scale, so the widest place at scale 1 tells
  // the largest scale that still fits beside the mover.
  float scale = 1.0f;
  const auto fitAt = [&](float t) {
    const float s = ArrowSpreadData ? ArrowSpreadData->Curve.Evaluate(t) : 1.0f;  // as Steer reads it
    if (!(std::abs(s) > 0.0f) || !std::isfinite(s)) return;                       // Steer refuses such a curve
    const float mover = 2.0f * t - 1.0f;
    const bool right = t > 0.5f;
    const float anchor = 0.25f * (right ? _largestX : _smallestX);
    float most = 0.0f;
    float least = 0.0f;
    for (size_t i = 0; i < shown; ++i) {
      const float c = _initialArrowPositions[i].x;
      const float shift = 2.0f * (std::abs(c - anchor) / s);
      const float x = right ? c + shift : c - shift;
      most = std::max(most, x);
      least = std::min(least, x);
    }
    if (most > 0.0f) scale = std::min(scale, (room - mover) / most);
    if (least < 0.0f) scale = std::min(scale, (room + mover) / -least);
  };
  for (int k = 0; k <= FIT_SAMPLES; ++k) fitAt(static_cast<float>(k) / static_cast<float>(FIT_SAMPLES));
  if (ArrowSpreadData) {
    for (const CurveKey& key : ArrowSpreadData->Curve.Keys()) {
      if (key.Time >= 0.0f && key.Time <= 1.0f) fitAt(key.Time);
    }
  }
  return std::clamp(scale, 0.0f, 1.0f);
}

void GatesNavigator::HandleArrowCountChanged(int32_t count) {
  if (_isLevelFinishPassed) return;
  const float scale = FittingScale(static_cast<size_t>(std::max(count, 0)));
  if (scale == _formationScale) return;
  _formationScale = scale;
  // Arrows a gate just showed join the formation as it now stands, held pointer or not.
  if (_hasSteered) Steer();
}

void GatesNavigator::Steer() {
  if (!leftRightMover || _arrows.empty()) return;

  const float t = (leftRightMover->LocalPosition().x + 1.0f) * 0.5f;
  const float s = ArrowSpreadData ? ArrowSpreadData->Curve.Evaluate(t) : 1.0f;
  if (!(std::abs(s) > 0.0f) || !std::isfinite(s)) {
    if (!_badCurveReported) {
      _badCurveReported = true;
      Log::Error("GatesNavigator: the steering curve gives ", s, " at ", t,
                 "; the arrows keep their places (ArrowSpreadData.Curve must stay non-zero from 0 to 1)");
    }
    return;
  }

  // Right of centre the swarm fans out to the right from its right-most arrow, otherwise to the
  // left from its left-most one (the centre itself counts as left).
  // A big swarm steers as a formation drawn together by _formationScale, so it keeps to the road.
  _hasSteered = true;
  const bool right = t > 0.5f;
  const float e = _formationScale * (right ? _largestX : _smallestX);
  const uint32_t from[3] = {__builtin_bit_cast(uint32_t, s), __builtin_bit_cast(uint32_t, e),
                            __builtin_bit_cast(uint32_t, _formationScale)};
  if (_steeredX.size() != _arrows.size() || right != _steeredRight || !std::equal(from, from + 3, _steeredFrom)) {
    _steeredX.resize(_arrows.size());
    std::copy(from, from + 3, _steeredFrom);
    _steeredRight = right;
    const float anchor = 0.25f * e;
    for (size_t i = 0; i < _arrows.size(); ++i) {
      const float c = _formationScale * _initialArrowPositions[i].x;
      const float difference = c - anchor;
      const float spread = std::abs(difference) / s;
      const float shift = 2.0f * spread;
      _steeredX[i] = right ? c + shift : c - shift;
    }
  }
  for (size_t i = 0; i < _arrows.size(); ++i) {
    Node& node = _arrows[i]->GetNode();
    const Vec3 now = node.LocalPosition();
    // The same bits again would change nothing (SetLocalPosition passes them by).
    if (__builtin_bit_cast(uint32_t, now.x) != __builtin_bit_cast(uint32_t, _steeredX[i])) {
      node.SetLocalPosition(Vec3(_steeredX[i], now.y, now.z));
    }
  }
}

void GatesNavigator::HandleOutOfArrows() {
  if (_isLevelFinishPassed) return;
  if (_onRanOutOfArrows) _onRanOutOfArrows();
}

void GatesNavigator::SetFailResponse() {
  if (arrowHolder) arrowHolder->FollowSpeed = 0.0f;
}

void GatesNavigator::HandleFinishLinePassed() {
  Log::Info("Crossed finish line");
  _isLevelFinishPassed = true;
  if (ArrowSpawner) ArrowSpawner->StopArrowWiggling();

  if (manualTranslate) manualTranslate->SetEnabled(false);
  if (fingerMovementReader) fingerMovementReader->SetEnabled(false);
  if (localPositionClamp) localPositionClamp->SetEnabled(false);
  if (leftRightMover) {
    const Vec3 now = leftRightMover->LocalPosition();
    Tween::MoveLocal(*leftRightMover, Vec3(0.0f, now.y, 0.0f), MOVER_RESET_SECONDS);
  }
  Log::Info("Resetting left right mover to zero");

  std::vector<Arrow*> visible = Swarm ? Swarm->GetComponentsInChildren<Arrow>(false) : std::vector<Arrow*>{};
  if (_onFinishedPhase) _onFinishedPhase(std::move(visible));
  GetNode().SetActive(false);
}

}  // namespace quiver
