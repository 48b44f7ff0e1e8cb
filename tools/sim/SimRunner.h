#pragma once
// SimRunner: plays the real game (boot scene, "Main", the levels, the services) with no window, at
// the headless host's fixed step, as fast as the machine goes, and reports every level played.
//
//   SimOptions options = ParseSimOptions(args).Options;
//   SimRunner runner(options);
//   runner.OnLevelReport = [](const LevelReport& r) { std::puts(ToJsonLine(r).c_str()); };
//   int exitCode = runner.Run();
//
// Each frame: the bot (or the replayed trace) queues this frame's pointer events, the World runs
// the frame, then the LevelFollower looks at the level (LevelFollower.h: when a record opens and
// closes, how the game is moved on after a result, when a level is given up on). The bot's finger
// is lifted when a level closes, so every level starts on a fresh press (a Gameplay event raised
// before OnLevelLoaded, in the frame the level loads, is not seen). The run ends after --levels
// level records.
//
// One runner per process, as the game's wallet and settings facades are process-wide. Run()
// reseeds the shared Random (--seed, the replayed trace's seed, or the default seed), so two runs
// of the same options and data folder are the same run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/InstallGame.h"
#include "tools/sim/Bot.h"
#include "tools/sim/LevelFollower.h"
#include "tools/sim/LevelReport.h"
#include "tools/sim/PointerTrace.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/TrackMap.h"

namespace quiver {
class AudioCapture;
class HeadlessHost;
class World;
}  // namespace quiver

namespace quiver::sim {

inline constexpr int EXIT_RUN_OK = 0;      // every level asked for was played (whatever its outcome)
inline constexpr int EXIT_RUN_FAILED = 1;  // the run could not start or could not be finished
inline constexpr int EXIT_USAGE = 2;       // a bad command line

class SimApplication;

class SimRunner {
 public:
  explicit SimRunner(SimOptions options);
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // Plays with this bot instead of the one --bot names (tools and tests with bots of their own).
  // Call before Run. A --replay trace still wins over any bot.
  void SetBot(std::unique_ptr<Bot> bot) { _bot = std::move(bot); }

  // Each level record, as it closes.
  std::function<void(const LevelReport&)> OnLevelReport;

  // Whether Reports() and Recorded() keep the whole run (the default, for tests and tools that look
  // at them afterwards). Off, a run's memory does not grow with its length: only OnLevelReport sees
  // the records, and pointer events are kept only for --record. Call before Run.
  void KeepHistory(bool keep) { _keepHistory = keep; }

  // Plays the run; returns EXIT_RUN_OK, EXIT_RUN_FAILED or EXIT_USAGE. Call once.
  int Run();

  [[nodiscard]] const std::vector<LevelReport>& Reports() const;
  // The pointer events of the run, each with the frame that applied it (also when not recording).
  // (With KeepHistory(false) and no --record, no events.)
  [[nodiscard]] const PointerTrace& Recorded() const { return _recorded; }
  // What went wrong, for EXIT_RUN_FAILED and EXIT_USAGE (also written to the log).
  [[nodiscard]] const std::string& Error() const { return _error; }
  [[nodiscard]] uint64_t Seed() const { return _seed; }
  // The World of the run (after Run has started it), for tests that look inside.
  [[nodiscard]] World* GetWorld() const { return _world.get(); }

 private:
  bool Prepare(GameOptions& game);  // options into the game's start-up; false on a bad option
  void HandleLevelOpened(const LevelFollower::OpenLevel& open);
  void HandleLevelClosed(const LevelReport& report);
  void QueueInput();
  void TakeScreenshot();
  int Fail(std::string message, int code = EXIT_RUN_FAILED);

  SimOptions _options;
  uint64_t _seed = 0;
  std::unique_ptr<Bot> _bot;
  BotPointer _pointer;
  std::optional<TracePlayer> _replay;
  PointerTrace _recorded;
  uint64_t _mapSerial = 0;               // the level the map below was read from
  std::shared_ptr<const TrackMap> _map;  // read once the navigator has set up
  bool _levelStartPending = false;
  bool _shotTaken = false;
  std::string _error;
  bool _ran = false;
  bool _keepHistory = true;
  bool _setLevelDir = false;  // the process-wide overrides this run set, cleared when it goes
  bool _setDataDir = false;

  std::unique_ptr<LevelFollower> _follower;  // outlives the World, which holds its subscriptions
  // Last: the World (and with it every level and its subscriptions to the follower) goes first.
  std::unique_ptr<SimApplication> _app;
  std::unique_ptr<World> _world;
  std::unique_ptr<HeadlessHost> _host;
  std::unique_ptr<AudioCapture> _audio;  // --audio
};

}  // namespace quiver::sim
