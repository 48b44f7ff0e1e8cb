#pragma once
// The bots that steer by reading the track (LevelView::Map):
//   greedy   looks at the next gate row only and steers into the gate that leaves the most arrows
//            right now; it ignores enemies and forks, and lets the level end play itself
//   planner  plans the whole way to the finish (PlanRoute: every row's gates and gaps, striking or
//            riding past each enemy, each fork's branches), steers for the first choice of the plan
//            and plans again as it goes; at the standard end it fans the arrows (PlaySpread) so
//            that the throw reaches every boss
// Both press to start and keep the finger down while riding; both are deterministic (no random
// draws, time from the view only).

#include <cstdint>
#include <optional>
#include <string>

#include "tools/sim/Bot.h"
#include "tools/sim/RoutePlanner.h"

namespace quiver::sim {

// The sideways speed a bot can count on, as mover units per track unit ridden: SteerToward's
// per-frame slide at the view's drag scale and frame time, over the ride's speed, with room to spare.
[[nodiscard]] float ReachPerTrackUnit(const BotView& view, float maxPixelsPerFrame = 48.0f);

// Where a row's gates stand when the swarm arrives there (moving gates swept on by then).
[[nodiscard]] std::vector<float> GatePlacesOnArrival(const MapRow& row, const BotView& view, double secondsToArrive);

// The standard end's spread, played with the finger: once the spreader takes drags, press, slide
// right by the chosen spread (ChooseSpreadPercent over the end's enemies) and hold until the
// throw. Does nothing (and lifts the finger) when the level has no standard end in its spread phase.
class SpreadPlay {
 public:
  void Reset();
  void Frame(const BotView& view, BotPointer& pointer);
  [[nodiscard]] std::optional<float> Chosen() const { return _chosen; }

 private:
  std::optional<float> _chosen;
  float _startX = 0.0f;
  bool _done = false;
};

class GreedyBot : public Bot {
 public:
  [[nodiscard]] std::string Name() const override { return "greedy"; }
  void LevelStarted(const BotView& view, BotPointer& pointer) override;
  void Frame(const BotView& view, BotPointer& pointer) override;

 private:
  float _target = 0.0f;
};

class PlannerBot : public Bot {
 public:
  // Frames between plans when nothing was passed.
  static constexpr int64_t REPLAN_FRAMES = 20;
  // Seconds before a moving gate at which the bot aims at where the gate will be.
  static constexpr double MOVING_GATE_LEAD = 1.5;

  [[nodiscard]] std::string Name() const override { return "planner"; }
  void LevelStarted(const BotView& view, BotPointer& pointer) override;
  void Frame(const BotView& view, BotPointer& pointer) override;

  // The plan the bot steers by (tests, debugging).
  [[nodiscard]] const Plan& CurrentPlan() const { return _plan; }

 private:
  [[nodiscard]] float Aim(const BotView& view) const;

  Plan _plan;
  int64_t _plannedAt = -1;
  size_t _stepsPassed = 0;
  float _target = 0.0f;
  SpreadPlay _spread;
};

}  // namespace quiver::sim
