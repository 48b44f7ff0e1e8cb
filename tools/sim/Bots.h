#pragma once
// The runner's bots, by the names --bot takes:
//   idle      never touches the screen: the level waits at its start until the runner's time limit
//   straight  presses to start, then holds still in the middle and never steers
//   random    presses to start, then steers toward a new random place every so often (seeded)
//   greedy    steers into the gate that gives the most arrows right now (SteeringBots.h)
//   planner   looks ahead along the track, takes the path that arrives with the most arrows, and
//             spreads well at the standard end (SteeringBots.h)
//   mixed     each level one of straight, random, greedy and planner, drawn from the run's seed:
//             long runs that meet every way of playing (never idle, so every level has a result)
//
// Every bot lets go of the screen when a level loads and presses anew: the ride starts on a fresh
// press, so a finger held through a level change would start nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "tools/sim/Bot.h"
#include "tools/sim/SteeringBots.h"

namespace quiver::sim {

class IdleBot : public Bot {
 public:
  [[nodiscard]] std::string Name() const override { return "idle"; }
  void Frame(const BotView& /*view*/, BotPointer& /*pointer*/) override {}
};

class StraightBot : public Bot {
 public:
  [[nodiscard]] std::string Name() const override { return "straight"; }
  void LevelStarted(const BotView& view, BotPointer& pointer) override;
  void Frame(const BotView& view, BotPointer& pointer) override;
};

class RandomBot : public Bot {
 public:
  // Frames a chosen place is kept before the next is drawn.
  static constexpr int32_t MIN_HOLD_FRAMES = 20;
  static constexpr int32_t MAX_HOLD_FRAMES = 90;

  explicit RandomBot(uint64_t seed);
  [[nodiscard]] std::string Name() const override { return "random"; }
  void LevelStarted(const BotView& view, BotPointer& pointer) override;
  void Frame(const BotView& view, BotPointer& pointer) override;

 private:
  Random _random;
  float _target = 0.0f;
  int32_t _framesLeft = 0;
};

class MixedBot : public Bot {
 public:
  explicit MixedBot(uint64_t seed);
  [[nodiscard]] std::string Name() const override { return "mixed"; }
  void LevelStarted(const BotView& view, BotPointer& pointer) override;
  void Frame(const BotView& view, BotPointer& pointer) override;
  // The bot playing the level now (straight before the first level).
  [[nodiscard]] const Bot& Current() const { return *_bots[_current]; }

 private:
  Random _random;
  std::vector<std::unique_ptr<Bot>> _bots;
  size_t _current = 0;
};

// The names --bot takes, in the order above.
[[nodiscard]] const std::vector<std::string>& BotNames();
// A new bot; nullptr for an unknown name. seed: the run's seed (the random bot draws from it).
[[nodiscard]] std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed);

}  // namespace quiver::sim
