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
// the frame, then the runner looks at the level:
//   - a level's record opens when the level loader raises OnLevelLoaded, and it follows that
//     level's Gameplay events in order;
//   - it closes when the game leaves the level (its scene goes, or the next level loads), so the
//     coins after include whatever the level's end paid;
//   - once a level has its result, the game's own flow moves on (popups, the interim restart).
//     If the level is still there MOVE_ON_SECONDS later, the runner taps on as a player would:
//     next level after a win, restart after a loss;
//   - the bot's finger is lifted when a level closes, so every level starts on a fresh press (a
//     Gameplay event raised before OnLevelLoaded, in the frame the level loads, is not seen);
//   - a level without a result after the time limit is reported as not finished, and the run ends
//     there (nothing would ever move it on).
// The run ends after --levels level records.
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

#include "engine/core/NodeRef.h"
#include "game/content/InstallGame.h"
#include "game/sim/Bot.h"
#include "game/sim/LevelReport.h"
#include "game/sim/PointerTrace.h"
#include "game/sim/SimOptions.h"
#include "game/sim/TrackMap.h"

namespace quiver {
class Gameplay;
class HeadlessHost;
class LevelLoader;
class World;
}  // namespace quiver

namespace quiver::sim {

inline constexpr int EXIT_RUN_OK = 0;      // every level asked for was played (whatever its outcome)
inline constexpr int EXIT_RUN_FAILED = 1;  // the run could not start or could not be finished
inline constexpr int EXIT_USAGE = 2;       // a bad command line

class SimApplication;

class SimRunner {
 public:
  // Game seconds after a level's result before the runner moves the game on itself.
  static constexpr float MOVE_ON_SECONDS = 5.0f;
  // Game seconds after moving on before a level that still does not go is given up.
  static constexpr float STUCK_SECONDS = 10.0f;
  // Frames the runner waits for a level to load (at start-up and between levels).
  static constexpr int64_t LOAD_FRAME_LIMIT = 600;

  explicit SimRunner(SimOptions options);
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // Plays with this bot instead of the one --bot names (tools and tests with bots of their own).
  // Call before Run. A --replay trace still wins over any bot.
  void SetBot(std::unique_ptr<Bot> bot) { _bot = std::move(bot); }

  // Each level record, as it closes.
  std::function<void(const LevelReport&)> OnLevelReport;

  // Plays the run; returns EXIT_RUN_OK, EXIT_RUN_FAILED or EXIT_USAGE. Call once.
  int Run();

  [[nodiscard]] const std::vector<LevelReport>& Reports() const { return _reports; }
  // The pointer events of the run, each with the frame that applied it (also when not recording).
  [[nodiscard]] const PointerTrace& Recorded() const { return _recorded; }
  // What went wrong, for EXIT_RUN_FAILED and EXIT_USAGE (also written to the log).
  [[nodiscard]] const std::string& Error() const { return _error; }
  [[nodiscard]] uint64_t Seed() const { return _seed; }
  // The World of the run (after Run has started it), for tests that look inside.
  [[nodiscard]] World* GetWorld() const { return _world.get(); }

 private:
  struct OpenLevel {
    uint64_t Serial = 0;
    LevelReport Report;
    NodeRef GameplayNode;  // the level's Gameplay object; stale once the level is gone
    double LoadedAt = 0.0;      // game time
    double LoadedRealAt = 0.0;  // real time: a game clock stopped for good (time scale 0) still ends
    int64_t LoadedFrame = 0;
    std::optional<double> ResultAt;
    bool MovedOn = false;
    double MovedOnAt = 0.0;
    std::shared_ptr<const TrackMap> Map;  // read once the navigator has set up
  };

  bool Prepare(GameOptions& game);  // options into the game's start-up; false on a bad option
  void AttachToLoader();
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void Note(uint64_t serial, LevelEventRecord event);
  void SubscribeToLevel(Gameplay& gameplay, uint64_t serial);
  [[nodiscard]] Gameplay* LiveGameplay() const;  // the open level's Gameplay while its node lives
  void QueueInput();
  void FollowLevel();
  void CloseLevel(const std::string& outcomeIfNone, const std::string& reasonIfNone);
  void TakeScreenshot();
  [[nodiscard]] double GameTime() const;
  int Fail(std::string message, int code = EXIT_RUN_FAILED);

  SimOptions _options;
  uint64_t _seed = 0;
  std::unique_ptr<Bot> _bot;
  BotPointer _pointer;
  std::optional<PointerTrace> _replay;
  size_t _replayNext = 0;
  PointerTrace _recorded;
  std::vector<LevelReport> _reports;
  std::optional<OpenLevel> _open;
  uint64_t _serial = 0;
  bool _levelStartPending = false;
  bool _loaderAttached = false;
  bool _stop = false;
  bool _shotTaken = false;
  int64_t _framesWithoutLevel = 0;
  std::string _error;
  bool _ran = false;
  bool _setLevelDir = false;  // the process-wide overrides this run set, cleared when it goes
  bool _setDataDir = false;

  // Last: the World (and with it every level and its subscriptions to this runner) goes first.
  std::unique_ptr<SimApplication> _app;
  std::unique_ptr<World> _world;
  std::unique_ptr<HeadlessHost> _host;
};

}  // namespace quiver::sim
