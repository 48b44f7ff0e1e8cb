#include "tools/sim/Bots.h"

namespace quiver::sim {
namespace {

// The random bot's own stream: its draws never shift the game's.
constexpr uint64_t RANDOM_BOT_STREAM = 0x626f742d72616e64ull;
// The mixed bot's choices: a stream of their own, apart from the random bot's steering.
constexpr uint64_t MIXED_BOT_STREAM = 0x626f742d6d697864ull;

}  // namespace

void StraightBot::LevelStarted(const BotView& /*view*/, BotPointer& pointer) { pointer.Release(); }

void StraightBot::Frame(const BotView& view, BotPointer& pointer) {
  if (!view.Level) return;
  // The press that starts the ride lands in the middle; after that the finger never moves.
  if (!pointer.Held()) pointer.Press(Vec2(view.ScreenSize.x * 0.5f, view.ScreenSize.y * 0.35f));
}

RandomBot::RandomBot(uint64_t seed) : _random(seed, RANDOM_BOT_STREAM) {}

void RandomBot::LevelStarted(const BotView& /*view*/, BotPointer& pointer) {
  pointer.Release();
  _target = 0.0f;
  _framesLeft = 0;
}

void RandomBot::Frame(const BotView& view, BotPointer& pointer) {
  if (!view.Level) return;
  if (_framesLeft <= 0) {
    _target = _random.Range(-1.0f, 1.0f);
    _framesLeft = _random.Range(MIN_HOLD_FRAMES, MAX_HOLD_FRAMES + 1);
  }
  --_framesLeft;
  pointer.SteerToward(view, _target);
}

MixedBot::MixedBot(uint64_t seed) : _random(seed, MIXED_BOT_STREAM) {
  _bots.push_back(std::make_unique<StraightBot>());
  _bots.push_back(std::make_unique<RandomBot>(seed));
  _bots.push_back(std::make_unique<GreedyBot>());
  _bots.push_back(std::make_unique<PlannerBot>());
}

void MixedBot::LevelStarted(const BotView& view, BotPointer& pointer) {
  _current = static_cast<size_t>(_random.Range(0, static_cast<int32_t>(_bots.size())));
  _bots[_current]->LevelStarted(view, pointer);
}

void MixedBot::Frame(const BotView& view, BotPointer& pointer) { _bots[_current]->Frame(view, pointer); }

const std::vector<std::string>& BotNames() {
  static const std::vector<std::string> names{"idle", "straight", "random", "greedy", "planner", "mixed"};
  return names;
}

std::unique_ptr<Bot> MakeBot(std::string_view name, uint64_t seed) {
  if (name == "idle") return std::make_unique<IdleBot>();
  if (name == "straight") return std::make_unique<StraightBot>();
  if (name == "random") return std::make_unique<RandomBot>(seed);
  if (name == "greedy") return std::make_unique<GreedyBot>();
  if (name == "planner") return std::make_unique<PlannerBot>();
  if (name == "mixed") return std::make_unique<MixedBot>(seed);
  return nullptr;
}

}  // namespace quiver::sim
