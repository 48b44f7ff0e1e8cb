#pragma once
// ReplayApplication: the real game played by a recorded pointer trace, at the headless runner's
// fixed step, in whatever host runs it (the window, the page), reporting what each level did as
// the runner does. A trace replayed here gives the same reports as `quiver-sim --replay` of it: the
// same seed, the same fresh player (preferences in memory), the same screen size, the same input on
// the same frames, and the same LevelFollower moving the game on after each result.
//
//   ReplayApplication app(std::move(trace), options);     // options: --levels, --remote, --ads...
//   app.OnLevelReport = [](const sim::LevelReport& r) { std::puts(sim::ToJsonLine(r).c_str()); };
//   RunDesktop(app, desktopOptions);                       // the window closes when the run is done

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/game/GameApplication.h"
#include "tools/sim/LevelFollower.h"
#include "tools/sim/LevelReport.h"
#include "tools/sim/PointerTrace.h"
#include "tools/sim/SimOptions.h"

namespace quiver {

class ReplayApplication : public GameApplication {
 public:
  // The step of every frame: the headless host's.
  static constexpr float STEP = 1.0f / 60.0f;
  // Frames run for each picture by default: a replay runs ahead of the screen, and still shows what
  // it plays.
  static constexpr int FRAMES_PER_PICTURE = 4;

  // framesPerPicture: how far ahead of the screen the replay runs (clamped to 1 .. 60); the result
  // is the same at any speed.
  ReplayApplication(sim::PointerTrace trace, const sim::SimOptions& options, int framesPerPicture = FRAMES_PER_PICTURE);

  // Each level's record, as it closes.
  std::function<void(const sim::LevelReport&)> OnLevelReport;

  void Boot(World& world, HostServices& services) override;
  void BeforeFrame(World& world) override;
  void AfterFrame(World& world) override;
  [[nodiscard]] FramePacing Pacing() const override;

  [[nodiscard]] bool Done() const { return _follower && _follower->Done(); }
  // Why the run ended early (empty when it played every level asked for).
  [[nodiscard]] std::string Error() const { return _follower ? _follower->Error() : std::string(); }

 private:
  sim::TracePlayer _player;
  sim::LevelFollower::Settings _settings;
  int _framesPerPicture = FRAMES_PER_PICTURE;
  std::unique_ptr<sim::LevelFollower> _follower;
};

}  // namespace quiver
