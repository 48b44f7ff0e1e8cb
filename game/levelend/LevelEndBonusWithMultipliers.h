#pragma once
// LevelEndBonusWithMultipliers: the bonus end. The swarm that crossed the finish line jumps onto
// the bonus track and rides it in one row, its speed building up to four times the game speed over
// 10 s. Each multiplier platform entered raises the wallet's coin multiplier (+1.2, +1.4, +1.6 ...:
// 2.2, 3.6, 5.2, 7.0, 9.0 after five); each one left widens the row by the ladder. In the
// semi-automatic variant a held finger widens it further, by its distance from the run's first
// press (1 unit per 100 px), between the ladder's rung and its top. The run ends at the bonus
// finish line or when the arrows run out: the multiplier goes back to 1, the swarm brakes to a stop
// in 0.2 s and the level is won (once, whichever comes first).
//
//   bonus.StartFlow(isFullAutomatic, arrows, &spawner, [&] { StartLevelWonFlow(); });
//
// Level data: Computer (the bonus track), BonusCamera, Platforms, FinishLine (the bonus track's
// own). The arrow holder's spline follower stands four levels above every arrow.
//
// Steps:
//   OnEnable()  the bonus camera follows and looks at the object tagged "ArrowHolder"
//   Update()    semi-automatic: from 0.6 s into the run, a held finger re-lays the row at once

#include <cstdint>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/levelend/ArrowList.h"

namespace quiver {

class ArrowSpawner;
class FinishLine;
class MultiplierPlatform;
class Spline;
class SplineFollower;
class VirtualCamera;

class LevelEndBonusWithMultipliers : public Component {
 public:
  static constexpr int BONUS_PRIORITY = 30;
  static constexpr float SPREAD_START_DELAY = 0.6f;  // s before semi-automatic drags count
  static constexpr float RESET_DURATION = 0.1f;
  static constexpr float LAYOUT_DELAY = 0.1f;
  static constexpr float LAYOUT_DURATION = 0.1f;
  static constexpr float SPEEDUP_FACTOR = 4.0f;
  static constexpr float SPEEDUP_DURATION = 10.0f;
  static constexpr float BRAKE_DURATION = 0.2f;
  static constexpr float MULTIPLIER_STEP = 0.2f;
  static constexpr float PIXELS_PER_UNIT = 100.0f;
  static constexpr float ROW_Y_JITTER = 0.05f;
  static constexpr int FOLLOWER_LEVELS_UP = 4;  // arrow -> ... -> arrow holder

  // -- level data --
  Spline* Computer = nullptr;
  VirtualCamera* BonusCamera = nullptr;
  std::vector<MultiplierPlatform*> Platforms;
  quiver::FinishLine* FinishLine = nullptr;
  // The half-width ladder of the row; at least one entry, ascending.
  std::vector<float> Maximums{0.3f, 0.7f, 1.1f, 1.5f, 2.3f};

  // -- steps --
  void OnEnable() override;
  void Update() override;

  // Begins the bonus run. arrows: at least one; spawner: the level's.
  void StartFlow(bool isFullAutomatic, ArrowList arrows, ArrowSpawner* spawner,
                 Callback<void()> onBonusLevelEnded);
  // Ends the run (bonus finish line or out of arrows); reports only the first time.
  void FinishBonusLevel();
  // Lays the row out over the current range, at once (duration < 0.001) or tweened.
  void Redistribute(const ArrowList& arrows, float duration);
  void UpdateRangeForAutomatic();
  void UpdateRangeForSemiAutomatic();

  // -- read-only views (tests, debugging) --
  [[nodiscard]] float MinX() const { return _minX; }
  [[nodiscard]] float MaxX() const { return _maxX; }
  [[nodiscard]] float PlatformMultiplier() const { return _multiplier; }
  [[nodiscard]] int32_t MultiplierStep() const { return _multiplierStep; }
  [[nodiscard]] float PressedAt() const { return _pressedAt; }
  [[nodiscard]] bool CanSpread() const { return _canSpread; }
  [[nodiscard]] bool IsFinished() const { return _isFinished; }
  [[nodiscard]] SplineFollower* Follower() const { return _follower; }

 private:
  void HandlePlatformHit();
  void HandlePlatformExit();
  [[nodiscard]] float Rung() const;

  bool _canSpread = false;
  float _minX = 0.0f;
  float _maxX = 0.0f;
  TweenHandle _speedup;
  float _multiplier = 1.0f;
  int32_t _multiplierStep = 1;
  ArrowList _arrows;
  float _pressedAt = -1.0f;
  bool _isFullAutomatic = false;
  ArrowSpawner* _spawner = nullptr;
  Callback<void()> _onBonusLevelEnded;
  SplineFollower* _follower = nullptr;
  bool _isFinished = false;
};

}  // namespace quiver
