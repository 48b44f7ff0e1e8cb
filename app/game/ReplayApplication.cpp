#include "app/game/ReplayApplication.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"

namespace quiver {

ReplayApplication::ReplayApplication(sim::PointerTrace trace, const sim::SimOptions& options, int framesPerPicture)
    : GameApplication(options.Game()),
      _player(std::move(trace)),
      _settings{options.Levels, options.LevelTimeLimit},
      _framesPerPicture(std::clamp(framesPerPicture, 1, 60)) {}

void ReplayApplication::Boot(World& world, HostServices& services) {
  const sim::PointerTrace& trace = _player.Trace();
  Random::Shared().Seed(trace.Seed ? *trace.Seed : Random::DEFAULT_SEED);
  // A fresh player, as the runner has: nothing of this host's stored progress takes part.
  world.GetSystem<Preferences>().SetStore(std::make_unique<MemoryPreferenceStore>());
  world.GetSystem<Input>().SetScreenSize(trace.Screen);
  _follower = std::make_unique<sim::LevelFollower>(world, _settings);
  _follower->OnLevelReport = [this](const sim::LevelReport& report) {
    if (OnLevelReport) OnLevelReport(report);
  };
  Log::Info("Replaying ", trace.Events.size(), " pointer events over ", _settings.Levels, " level(s)");
  GameApplication::Boot(world, services);
}

void ReplayApplication::BeforeFrame(World& world) {
  // The host has set its own screen size; the trace's wins, as drags are counted in its widths.
  _player.Feed(world.GetSystem<Input>(), world.GetTime().FrameCount + 1);
}

void ReplayApplication::AfterFrame(World& world) {
  GameApplication::AfterFrame(world);
  if (_follower) _follower->AfterFrame();
}

FramePacing ReplayApplication::Pacing() const { return {STEP, _framesPerPicture, Done()}; }

}  // namespace quiver
