/*
 * Drives the bonus run: moves the swarm onto its own track, spreads the arrows in a row and raises
 * the wallet's multiplier as platforms are hit. StartFlow wires up the events; after that,
 * platform exits and, in manual mode, Update change the range _minX to _maxX, and Redistribute
 * lays the arrows out over it. FinishBonusLevel, reached from the finish line or from the spawner
 * running out, resets the multiplier, brakes the follower and reports the end.
 */
#include "game/levelend/LevelEndBonusWithMultipliers.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/base/GameplayConsts.h"
#include "game/economy/WalletAPI.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/FinishLine.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/SceneTags.h"

namespace quiver {

namespace {

// The arrow holder's follower, FOLLOWER_LEVELS_UP ancestors above the arrow.
SplineFollower* FollowerAbove(const Arrow& arrow, int levelsUp) {
  const Node* node = &arrow.GetNode();
  // Stops early when the ancestors run out; the null result sends StartFlow to its fallback on the
  // tagged holder.
  for (int i = 0; i < levelsUp && node; ++i) node = node->Parent();
  return node ? node->GetComponent<SplineFollower>() : nullptr;
}

}  // namespace

void LevelEndBonusWithMultipliers::OnEnable() {
  Node* holder = GetWorld().FindWithTag(Tags::ARROW_HOLDER);
  if (!holder) {
    Log::Error(
        "LevelEndBonusWithMultipliers: no object tagged \"ArrowHolder\"; the bonus camera has "
        "nothing to follow (tag the arrow holder \"ArrowHolder\")");
    return;
  }
  if (BonusCamera) {
    BonusCamera->SetFollow(holder);
    BonusCamera->SetLookAt(holder);
  }
}

void LevelEndBonusWithMultipliers::StartFlow(bool isFullAutomatic, ArrowList arrows, ArrowSpawner* spawner,
                                             Callback<void()> onBonusLevelEnded) {
  // Checked only in builds with assertions, so the steps below still handle an empty list.
  assert(!arrows.empty() && "the swarm that crosses the finish line holds at least one arrow");
  Node& self = GetNode();
  _spawner = spawner;
  _onBonusLevelEnded = std::move(onBonusLevelEnded);
  _isFullAutomatic = isFullAutomatic;
  // In automatic mode this call is not queued and Update returns early, so dragging does not move
  // the row between platforms.
  if (!_isFullAutomatic) Tween::DelayedCall(self, SPREAD_START_DELAY, [this] { _canSpread = true; });
  if (FinishLine) {
    FinishLine->OnFinishLinePassed.Subscribe(this, &LevelEndBonusWithMultipliers::FinishBonusLevel);
  } else {
    Log::Error(
        "LevelEndBonusWithMultipliers: no FinishLine set; the bonus run ends only when the arrows "
        "run out (give the bonus track a finish line)");
  }
  // The ladder needs a rung before going on: Maximums[0] is read right below, and Rung() subtracts
  // 1 from the unsigned size.
  if (Maximums.empty()) {
    Log::Error(
        "LevelEndBonusWithMultipliers: the row ladder is empty; using a single rung of 0.3 "
        "(give the bonus end at least one half-width)");
    Maximums = {0.3f};
  }
  _arrows = std::move(arrows);
  _minX = -Maximums[0];
  _maxX = Maximums[0];
  if (BonusCamera) BonusCamera->SetPriority(BONUS_PRIORITY);
  for (Arrow* arrow : _arrows) arrow->ResetToInitialPosition(RESET_DURATION);
  Tween::DelayedCall(self, LAYOUT_DELAY, [this] { Redistribute(_arrows, LAYOUT_DURATION); });
  for (MultiplierPlatform* platform : Platforms) {
    if (!platform) continue;
    platform->OnHit.Subscribe(this, &LevelEndBonusWithMultipliers::HandlePlatformHit);
    platform->OnExit.Subscribe(this, &LevelEndBonusWithMultipliers::HandlePlatformExit);
  }
  _follower = _arrows.empty() || !_arrows.front() ? nullptr : FollowerAbove(*_arrows.front(), FOLLOWER_LEVELS_UP);
  if (!_follower) {
    Log::Error(
        "LevelEndBonusWithMultipliers: no spline follower four levels above the first arrow; using "
        "the one on the object tagged \"ArrowHolder\" (keep arrows four levels below the holder)");
    if (Node* holder = GetWorld().FindWithTag(Tags::ARROW_HOLDER)) _follower = holder->GetComponent<SplineFollower>();
  }
  const float gameSpeed = RemoteConfigAPI::GAME_SPEED();
  if (_follower) {
    if (Computer) {
      _follower->SetSpline(Computer, 0.0);
      // The jump to the bonus track is a teleport, not a sweep over everything in between.
      GetWorld().GetSystem<Physics>().ForgetMotion(_follower->GetNode());
    } else {
      Log::Error("LevelEndBonusWithMultipliers: no bonus track (Computer) set; the swarm rides on where it is");
    }
    _follower->FollowSpeed = gameSpeed;
  }
  if (_spawner) _spawner->OnRanOutOfArrows.Subscribe(this, &LevelEndBonusWithMultipliers::FinishBonusLevel);
  if (_follower) {
    SplineFollower* follower = _follower;
    _speedup = Tween::To(
                   follower->GetNode(), [follower] { return follower->FollowSpeed; },
                   [follower](float v) { follower->FollowSpeed = v; }, gameSpeed * SPEEDUP_FACTOR, SPEEDUP_DURATION)
                   .SetEase(Ease::OutCubic);
  }
}

// The amount added is the running sum, not the step: with the sum at m and a step of s, two hits
// add m + s and then m + 2s.
void LevelEndBonusWithMultipliers::HandlePlatformHit() {
  _multiplier += MULTIPLIER_STEP;
  WalletAPI::Instance().Multiplier += _multiplier;
}

// Order matters: the second update sets the final range in either mode, and the row is laid out
// from the result.
void LevelEndBonusWithMultipliers::HandlePlatformExit() {
  _multiplierStep += 1;
  UpdateRangeForAutomatic();
  UpdateRangeForSemiAutomatic();
  Redistribute(_arrows, LAYOUT_DURATION);
}

float LevelEndBonusWithMultipliers::Rung() const {
  const size_t last = Maximums.size() - 1;
  // Clamped at both ends: with three rungs, step 5 reads index 2, and a negative step reads index
  // 0 instead of turning into a huge unsigned value.
  const size_t step = _multiplierStep < 0 ? 0 : static_cast<size_t>(_multiplierStep);
  return Maximums[std::min(step, last)];
}

void LevelEndBonusWithMultipliers::UpdateRangeForAutomatic() {
  if (!_isFullAutomatic || Maximums.empty()) return;
  const float rung = Rung();
  _minX = -rung;
  _maxX = rung;
}

// Takes the first rung plus the drag distance as half-width, then raises it to the current rung
// and caps it at the last one. The distance is absolute, so a drag either way widens the row. For
// Maximums {0.3, 0.6, 1.2} at step 1, a drag worth 0.1 gives 0.4 and is raised to 0.6; one worth
// 1.5 gives 1.8 and is cut to 1.2.
void LevelEndBonusWithMultipliers::UpdateRangeForSemiAutomatic() {
  if (Maximums.empty()) return;
  const float x = GetWorld().GetSystem<Input>().PointerPosition().x;
  if (_pressedAt < 0.0f) _pressedAt = x;
  const float extra = std::fabs(_pressedAt - x) / PIXELS_PER_UNIT;
  _minX = -Maximums[0] - extra;
  _maxX = Maximums[0] + extra;
  const float rung = Rung();
  if (_maxX < rung) {
    _maxX = rung;
    _minX = -rung;
  }
  const float top = Maximums.back();
  if (_maxX > top) {
    _maxX = top;
    _minX = -top;
  }
}

void LevelEndBonusWithMultipliers::Update() {
  if (_isFullAutomatic || !_canSpread) return;
  if (!GetWorld().GetSystem<Input>().GetPointerHeld()) return;
  UpdateRangeForSemiAutomatic();
  // Duration 0 places the arrows in this same frame; a new tween each frame would trail the
  // finger.
  Redistribute(_arrows, 0.0f);
}

void LevelEndBonusWithMultipliers::Redistribute(const ArrowList& arrows, float duration) {
  if (arrows.empty() || !_spawner) return;
  // Never more than the list holds: a short list would otherwise be read past its end.
  const size_t count =
      static_cast<size_t>(std::max(0, std::min(GameplayConsts::MAX_ARROWS, _spawner->CurrentArrowCount())));
  const size_t n = std::min(count, arrows.size());
  if (n == 0) return;
  const float minX = _minX;
  const float maxX = _maxX;
  // For a range of -0.6 to 0.6 and 4 arrows the spacing is 0.4, giving x -0.6, -0.2, 0.2 and 0.6.
  // With one arrow, n - 1 would divide by zero.
  const float spacing = n >= 2 ? (maxX - minX) / static_cast<float>(n - 1) : 0.0f;
  const float centre = (maxX + minX) * 0.5f;
  // The whole row takes the first arrow's depth, which flattens the formation into a line.
  const float z = arrows.front()->GetNode().LocalPosition().z;
  const bool atOnce = duration < 0.001f;
  for (size_t k = 0; k < n; ++k) {
    Node& node = arrows[k]->GetNode();
    // Heights are drawn anew only for eased layouts; doing so on each drag frame would make the
    // row shake.
    const float y = atOnce ? node.LocalPosition().y : Random::Shared().Range(-ROW_Y_JITTER, ROW_Y_JITTER);
    const float x = (minX - centre) + spacing * static_cast<float>(k);
    const Vec3 target{x, y, z};
    if (atOnce) {
      node.SetLocalPosition(target);
    } else {
      Tween::MoveLocal(node, target, duration);
    }
  }
}

void LevelEndBonusWithMultipliers::FinishBonusLevel() {
  // The bonus finish line and running out can both come (an enemy within braking distance after the
  // line): the level is won once.
  if (_isFinished) return;
  _isFinished = true;
  Log::Info("OUT OF ARROWS!");
  // Reset before the report, because WalletAPI::MoveTemporaryToRegular pays through UpdateCoins,
  // which would scale held-back coins a second time by the bonus multiplier.
  WalletAPI::Instance().Multiplier = 1.0f;
  // The speed-up may still be running; left alive, it would write FollowSpeed against the brake
  // below.
  if (!_speedup.IsNull()) {
    _speedup.Kill(false);
    _speedup = {};
  }
  if (_follower) {
    SplineFollower* follower = _follower;
    Tween::To(
        follower->GetNode(), [follower] { return follower->FollowSpeed; },
        [follower](float v) { follower->FollowSpeed = v; }, 0.0f, BRAKE_DURATION)
        .SetEase(Ease::InSine);
  }
  // Taken out before the call (the run ends once): the level flow may start another run from it.
  const Callback<void()> onEnded = std::move(_onBonusLevelEnded);
  // Reports at once, without waiting for the brake to bring the swarm to a stop.
  if (onEnded) onEnded();
}

}  // namespace quiver
