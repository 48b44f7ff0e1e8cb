/*
 * Plays the game frame by frame on a headless host and writes one report for each level played.
 * Run prepares the options and boots the World, then repeats one order: queue input for the coming
 * frame, run it, find the level loader, follow the open level. A level opens when the loader
 * announces it, gathers events through its subscriptions, and closes when it is left, times out or
 * gets stuck; the state in between lives in _open. A report is added at the close, not at the
 * result, so the run lasts until its final level is closed.
 */
#include "game/sim/SimRunner.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDir.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/MainScene.h"
#include "game/content/level/AuthoredLevels.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/economy/WalletAPI.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/GatesNavigator.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/sim/Bots.h"
#include "game/sim/SimApplication.h"
#include "host/headless/HeadlessHost.h"

namespace quiver::sim {
namespace {

// A value outside the enum falls through the switch and is reported as standard, which is also how
// the game plays it.
const char* EndTypeName(EndOfLevelType type) {
  switch (type) {
    case EndOfLevelType::standard: return "standard";
    case EndOfLevelType::multipliers_fullautomatic: return "multipliers_fullautomatic";
    case EndOfLevelType::multipliers_semiautomatic: return "multipliers_semiautomatic";
  }
  return "standard";
}

const char* FailReasonName(LevelFailReason reason) {
  switch (reason) {
    case LevelFailReason::out_of_arrows: return "out_of_arrows";
    case LevelFailReason::missed_boss: return "missed_boss";
  }
  return "out_of_arrows";
}

// "levels/Level_4.json" gives "Level_4.json"; a path without a slash is already the name.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hook for --level-file: every level scene is built from the one file, read and judged once.
LevelBuilder BuilderForLevelFile(const std::string& path, std::string& error) {
  // The file is read once, before the World exists, so editing it during a run changes nothing.
  LevelLoadResult loaded = LoadLevelFile(path);
  if (!loaded.Ok()) {
    error = "--level-file " + path + " cannot be played:";
    for (const std::string& problem : loaded.Problems) error += "\n  " + problem;
    // An empty builder is the sign of failure that Prepare tests for; the reasons are in error,
    // one problem a line.
    return {};
  }
  const std::string name = FileNameOf(path);
  // Shared, because the builder is a copyable function object and its copies should all use the
  // one parsed level. It lives as long as the last copy.
  auto level = std::make_shared<const LevelFile>(std::move(*loaded.Level));
  return [level, name](Scene& scene, int32_t /*level*/) { BuildLevelFromFile(scene, *level, name); };
}

}  // namespace

SimRunner::SimRunner(SimOptions options) : _options(std::move(options)) {}

// The host was built on the World and goes before it; the application both were booted with is a
// member and outlasts them. The two flags make sure that only an override set by this runner is
// undone, even if Prepare failed after setting it.
SimRunner::~SimRunner() {
  // The World goes first (its levels hold subscriptions to this runner), then the overrides.
  _host.reset();
  _world.reset();
  if (_setLevelDir) SetLevelDirectory("");
  if (_setDataDir) SetDataDirOverride("");
}

// Hands the code back so that a caller can report and return in one statement. The message comes
// by value, so passing _error itself is fine.
int SimRunner::Fail(std::string message, int code) {
  _error = std::move(message);
  Log::Error("quiver-sim: ", _error);
  return code;
}

double SimRunner::GameTime() const { return _world ? _world->GetTime().GameTime : 0.0; }

// The steps depend on each other: the trace may supply the seed, and the seed goes into the bot.
// With --seed 7 and a trace recorded with 12345, 7 wins; without --seed it is 12345, and
// Random::DEFAULT_SEED if the trace names none. On false, _error says why.
bool SimRunner::Prepare(GameOptions& game) {
  if (!_options.ReplayPath.empty()) {
    std::string error;
    _replay = ReadPointerTrace(_options.ReplayPath, error);
    if (!_replay) {
      _error = error;
      return false;
    }
  }
  // The seed: the command line's, else the one the replayed run was recorded with.
  _seed = _options.Seed ? *_options.Seed : (_replay && _replay->Seed ? *_replay->Seed : Random::DEFAULT_SEED);

  // A replay needs no bot, so a wrong --bot name passes unnoticed beside --replay. The bot gets
  // the same seed as the game, so one seed fixes both.
  if (!_replay && !_bot) {
    _bot = MakeBot(_options.Bot, _seed);
    if (!_bot) {
      std::string names;
      for (const std::string& n : BotNames()) names += (names.empty() ? "" : ", ") + n;
      _error = "there is no bot named '" + _options.Bot + "' (bots: " + names + ")";
      return false;
    }
  }

  if (!_options.LevelDir.empty()) {
    SetLevelDirectory(_options.LevelDir);
    _setLevelDir = true;
  }
  // A level file takes the place of the authored levels for every level of the run, whatever the
  // level number.
  if (!_options.LevelFile.empty()) {
    game.Levels = BuilderForLevelFile(_options.LevelFile, _error);
    if (!game.Levels) return false;
  } else {
    game.Levels = &BuildAuthoredLevel;  // the levels the player plays, as in the window
  }

  game.Arguments = _options.GameArguments();
  game.Ads = _options.Ads.empty() ? SimOptions::DEFAULT_ADS : _options.Ads;
  if (!_options.DataDir.empty()) {
    if (!EnsureDirectory(_options.DataDir)) {
      _error = "--data-dir " + _options.DataDir + " cannot be made";
      return false;
    }
    // DefaultPreferencesPath takes no folder, so the override has to be in place before it is
    // asked below.
    SetDataDirOverride(_options.DataDir);
    _setDataDir = true;
    game.DataDir = _options.DataDir;
    game.PreferencesPath = DefaultPreferencesPath();
  }
  // Without a data folder the run keeps everything in memory: a fresh player every time.
  return true;
}

int SimRunner::Run() {
  // Reports, recording and flags are never cleared, so a second run would mix with the first.
  if (_ran) return Fail("a runner plays one run; make a new one");
  _ran = true;

  GameOptions game;
  if (!Prepare(game)) {
    // An unknown bot is told apart from other failures by the opening words of its message, so the
    // text in Prepare and this test must change together.
    const bool usage = !_replay && !_bot && _error.rfind("there is no bot", 0) == 0;
    return Fail(_error, usage ? EXIT_USAGE : EXIT_RUN_FAILED);
  }
  // Stored even when no seed was given, so that replaying the trace finds the seed that was really
  // used.
  _recorded.Seed = _seed;
  // Seeded before the World is made and booted, so random draws during start-up repeat as well.
  Random::Shared().Seed(_seed);

  _app = std::make_unique<SimApplication>(std::move(game));
  _world = std::make_unique<World>();
  _host = std::make_unique<HeadlessHost>(*_world);
  // Set before Boot, so no event is missed. It records what was applied and on which frame,
  // whether a bot or a trace queued it.
  _world->GetSystem<Input>().OnEventApplied = [this](int64_t frame, const PointerEvent& event) {
    _recorded.Events.push_back({frame, event});
  };
  _host->Boot(*_app);

  while (!_stop && static_cast<int32_t>(_reports.size()) < _options.Levels) {
    QueueInput();
    _host->RunFrame();
    AttachToLoader();
    FollowLevel();
    // The small slack absorbs rounding in the summed clock: with steps of 1/60 s, --at 0.5 is due
    // after 30 frames even if the sum comes out a hair below 0.5.
    if (!_shotTaken && _options.ScreenshotAt && _world->GetTime().RealTime + 1e-9 >= *_options.ScreenshotAt) {
      TakeScreenshot();
    }
    // Counts only unbroken stretches without an open level; each frame with one starts the count
    // again.
    if (_open) {
      _framesWithoutLevel = 0;
    } else if (++_framesWithoutLevel > LOAD_FRAME_LIMIT) {
      _stop = true;
      _error = _reports.empty() ? "no level loaded within " + std::to_string(LOAD_FRAME_LIMIT) + " frames of start-up"
                                : "the next level did not load within " + std::to_string(LOAD_FRAME_LIMIT) + " frames";
    }
  }
  // Without --at this is the normal place for the picture, taken before the game is told to quit.
  if (!_options.ScreenshotPath.empty() && !_shotTaken) {
    if (_options.ScreenshotAt) {
      Log::Warning("quiver-sim: the run ended before --at ", *_options.ScreenshotAt, " s; the screenshot shows its end");
    }
    TakeScreenshot();
  }
  // The player closes the game: progress and coins are kept as on a phone.
  _world->NotifyApplicationQuit();

  // A level that runs out of time sets no error, so such a run still ends with EXIT_RUN_OK and
  // only its report tells.
  int code = _error.empty() ? EXIT_RUN_OK : Fail(_error);
  // The recording is written after a failed run too, so the failure can be replayed.
  if (!_options.RecordPath.empty()) {
    std::string error;
    if (!WritePointerTrace(_options.RecordPath, _recorded, error)) code = Fail(error);
  }
  return code;
}

// Tried again after every frame until the loader is there, then never again: a second subscription
// would announce each level twice, and the second call would close the level the first had just
// opened.
void SimRunner::AttachToLoader() {
  if (_loaderAttached) return;
  Node* node = _world->FindByName(LEVEL_LOADER_NAME);
  if (!node) return;
  LevelLoader* loader = node->GetComponent<LevelLoader>();
  if (!loader) return;
  // "Main" lives for the whole run, and so does its loader.
  loader->OnLevelLoaded.Subscribe([this](int32_t rawLevel, Gameplay& gameplay) { HandleLevelLoaded(rawLevel, gameplay); });
  _loaderAttached = true;
}

void SimRunner::HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay) {
  // The old level can still be open if the next one loads before FollowLevel has looked. One that
  // has its result keeps it; the outcome given here counts only for a level without one.
  if (_open) CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::LEFT);
  // Comes after the close because that may have added the final report; a level loaded beyond the
  // requested number is not followed.
  if (_stop || static_cast<int32_t>(_reports.size()) >= _options.Levels) return;
  OpenLevel open;
  // A fresh number for each level lets Note recognise events that arrive late from an earlier one.
  open.Serial = ++_serial;
  open.Report.RawLevel = rawLevel;
  const Scene* scene = gameplay.GetNode().GetScene();
  open.Report.Scene = scene ? scene->Name() : std::string();
  open.Report.EndType = EndTypeName(RemoteConfigAPI::END_OF_LEVEL_TYPE());
  open.Report.CoinsBefore = WalletAPI::Instance().Coins();
  open.GameplayNode = gameplay.GetNode().Ref();
  open.LoadedAt = GameTime();
  open.LoadedRealAt = _world->GetTime().RealTime;
  open.LoadedFrame = _world->GetTime().FrameCount;
  _open = std::move(open);
  SubscribeToLevel(gameplay, _open->Serial);
  // The bot hears of the level in QueueInput, once there is a view of it to show.
  _levelStartPending = true;
}

void SimRunner::Note(uint64_t serial, LevelEventRecord event) {
  // A level the runner has closed (or one loaded after the run's last) is not reported.
  if (!_open || _open->Serial != serial) return;
  // Subscribers pass 0.0 as the time; the real one, in game seconds since the level loaded, is
  // filled in here.
  event.Time = GameTime() - _open->LoadedAt;
  LevelReport& report = _open->Report;
  // The first crossing gives the count; a later one is only listed among the events.
  if (event.Event == "PassedFinishLine" && !report.ArrowsAtFinish) report.ArrowsAtFinish = event.Arrows;
  const bool result = event.Event == "LevelFinished" || event.Event == "LevelFailed";
  // The first result stands. A failure raised after a win is kept as an event but does not change
  // the outcome or the time.
  if (result && !_open->ResultAt) {
    _open->ResultAt = GameTime();
    report.Outcome = event.Event == "LevelFinished" ? Outcome::WON : Outcome::LOST;
    report.Reason = event.Reason;
    report.GameSeconds = event.Time;
  }
  report.Events.push_back(std::move(event));
}

// The names given here are the ones Note compares with, so they must match letter for letter. Each
// handler carries the level's serial and no pointer to its Gameplay.
void SimRunner::SubscribeToLevel(Gameplay& gameplay, uint64_t serial) {
  // The subscriptions end with the level's Gameplay; the runner outlives every level.
  gameplay.OnGameStarted.Subscribe([this, serial] { Note(serial, {"GameStarted", 0.0, std::nullopt, ""}); });
  gameplay.OnPassedFinishLine.Subscribe(
      [this, serial](int32_t arrows) { Note(serial, {"PassedFinishLine", 0.0, arrows, ""}); });
  gameplay.OnLevelFinished.Subscribe([this, serial] { Note(serial, {"LevelFinished", 0.0, std::nullopt, ""}); });
  gameplay.OnLevelFailed.Subscribe([this, serial](LevelFailReason reason, int32_t arrows) {
    Note(serial, {"LevelFailed", 0.0, arrows, FailReasonName(reason)});
  });
  gameplay.OnNextLevelRequested.Subscribe(
      [this, serial] { Note(serial, {"NextLevelRequested", 0.0, std::nullopt, ""}); });
  gameplay.OnRestartLevelRequested.Subscribe(
      [this, serial] { Note(serial, {"RestartLevelRequested", 0.0, std::nullopt, ""}); });
  gameplay.OnClaimedLevelEndMultiplyOffer.Subscribe(
      [this, serial] { Note(serial, {"ClaimedLevelEndMultiplyOffer", 0.0, std::nullopt, ""}); });
}

// Looks the node up anew on each call instead of keeping a pointer, so a level that has been
// unloaded gives null and not a dangling Gameplay.
Gameplay* SimRunner::LiveGameplay() const {
  if (!_open) return nullptr;
  Node* node = _world->Resolve(_open->GameplayNode);
  return node ? node->GetComponent<Gameplay>() : nullptr;
}

void SimRunner::QueueInput() {
  Input& input = _world->GetSystem<Input>();
  // The frame about to run, in the World's count: 1 before the first frame.
  const int64_t next = _world->GetTime().FrameCount + 1;
  if (_replay) {
    // Each recorded event goes in just before the frame that applied it.
    const std::vector<TimedPointerEvent>& events = _replay->Events;
    while (_replayNext < events.size() && events[_replayNext].Frame <= next) input.QueueEvent(events[_replayNext++].Event);
    return;
  }

  // Both views live on the stack and are filled anew each frame, so a bot may use their pointers
  // only during the call.
  LevelView level;
  BotView view;
  view.TheWorld = _world.get();
  view.Frame = next;
  view.ScreenSize = input.ScreenSize();
  // The game time the coming frame will take: the fixed step at time scale 1, half of it at 0.5,
  // and 0 while the game is paused.
  view.FrameSeconds = _host->Step() * _world->GetTime().TimeScale;
  if (Gameplay* gameplay = LiveGameplay()) {
    level.RawLevel = _open->Report.RawLevel;
    level.TheGameplay = gameplay;
    level.Seconds = GameTime() - _open->LoadedAt;
    Node& root = gameplay->GetNode();
    level.Navigator = root.GetComponentInChildren<GatesNavigator>(true);
    level.Spawner = root.GetComponent<ArrowSpawner>();
    level.Mover = _world->FindWithTag("LeftRightMover");
    // The map of the run, once the navigator has found its partners (its set-up step has run).
    if (level.Navigator && level.Navigator->arrowHolder) {
      // The map is read once a level and kept with it; the ride state below is read again every
      // frame.
      if (!_open->Map) _open->Map = std::make_shared<const TrackMap>(ReadTrackMap(*_world, *level.Navigator));
      level.Map = _open->Map.get();
      level.Ride = ReadRideState(*level.Map, *level.Navigator, level.Arrows(), level.MoverX());
      level.RideSpeed = level.Navigator->IsStarted() ? level.Navigator->arrowHolder->FollowSpeed : 0.0f;
    }
    if (level.Mover) {
      // A screen less than a pixel wide would make the division below meaningless, so the drag
      // scale then keeps its default.
      if (const auto* reader = level.Mover->GetComponent<FingerMovementReader>(); reader && view.ScreenSize.x >= 1.0f) {
        view.DragUnitsPerPixel =
            reader->Multiplier * FingerMovementReader::UNITS_PER_SCREEN_WIDTH_PER_MULTIPLIER / view.ScreenSize.x;
      }
    }
    view.Level = &level;
  }
  // Waits for a frame with a live level, then comes just before that level's first Frame call.
  if (_levelStartPending && view.Level) {
    _levelStartPending = false;
    _bot->LevelStarted(view, _pointer);
  }
  // Called between levels as well, with no level in the view, so a bot has to cope with that.
  _bot->Frame(view, _pointer);
  for (const PointerEvent& event : _pointer.TakeEvents()) input.QueueEvent(event);
}

// Takes a level through three stages: waiting for a result under the time limit, asking once to
// move on, and giving up if it still stays. Only the first lacks a result.
void SimRunner::FollowLevel() {
  if (!_open) return;
  Gameplay* gameplay = LiveGameplay();
  // The usual end of a level: its scene is gone. If it had a result, the outcome passed here is
  // ignored.
  if (!gameplay) {
    CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::LEFT);
    return;
  }
  const double now = GameTime();
  if (!_open->ResultAt) {
    const double limit = static_cast<double>(_options.LevelTimeLimit);
    // Game time stands still while the time scale is 0 and would never reach the limit, so the
    // World's real time is watched too, with much more room: a limit of 120 s allows 540 s.
    const bool clockStopped = _world->GetTime().RealTime - _open->LoadedRealAt >= 4.0 * limit + 60.0;
    if (now - _open->LoadedAt >= limit || clockStopped) {
      Log::Info("quiver-sim: ", _open->Report.Scene, " has no result after ", _options.LevelTimeLimit,
                " s of game time; the run ends here");
      _stop = true;
      CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::TIME_LIMIT);
    }
    return;
  }
  if (!_open->MovedOn && now - *_open->ResultAt >= static_cast<double>(MOVE_ON_SECONDS)) {
    // The level end is waiting for a tap (a popup's button): tap on as a player would.
    _open->MovedOn = true;
    // Starts the second wait, after which a level that has not left counts as stuck.
    _open->MovedOnAt = now;
    // Through the popup when it is up, so the payout and the restart go through the level's flow.
    if (_open->Report.Won()) {
      WinPopupRenderer* win = gameplay->WinPopupRenderer;
      if (win && win->GetNode().ActiveInHierarchy() && win->TakesInput()) {
        win->HandleRejectTapped();
      } else {
        // With no popup ready for a tap, the request is raised on the level directly, so the run
        // does not hang on a popup that never shows.
        gameplay->RaiseNextLevelRequested();
      }
    } else {
      LosePopupRenderer* lose = gameplay->LosePopupRenderer;
      if (lose && lose->GetNode().ActiveInHierarchy() && lose->TakesInput()) {
        lose->Hide();
      } else {
        gameplay->RaiseRestartLevelRequested();
      }
    }
    return;
  }
  if (_open->MovedOn && now - _open->MovedOnAt >= static_cast<double>(STUCK_SECONDS)) {
    // The level keeps the result it already has; it is the run that fails, through _error.
    _error = _open->Report.Scene + " does not leave after its result and a request to move on";
    _stop = true;
    CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::LEFT);
  }
}

void SimRunner::CloseLevel(const std::string& outcomeIfNone, const std::string& reasonIfNone) {
  if (!_open) return;
  LevelReport report = std::move(_open->Report);
  // With a result, GameSeconds is already the time up to it; without one it is the time until the
  // close.
  if (!_open->ResultAt) {
    report.Outcome = outcomeIfNone;
    report.Reason = reasonIfNone;
    report.GameSeconds = GameTime() - _open->LoadedAt;
  }
  // Read at the close and not at the result, so coins paid out while the level was ending are
  // included.
  report.CoinsAfter = WalletAPI::Instance().Coins();
  report.Frames = _world->GetTime().FrameCount - _open->LoadedFrame;
  // From here Note drops whatever the old level still raises.
  _open.reset();
  // Between levels the finger is up, as a player's is who has tapped through the level's end: a
  // finger held into the next level would start its ride on the frame it loads.
  if (!_replay) {
    // Only for bots: a trace already holds the releases of its own run, since these events are
    // recorded like any other.
    _pointer.Release();
    Input& input = _world->GetSystem<Input>();
    for (const PointerEvent& event : _pointer.TakeEvents()) input.QueueEvent(event);
  }
  // Added before the callback, which gets a reference into the list; a later report may move the
  // list's storage, so a callback that keeps the report must copy it.
  _reports.push_back(report);
  if (OnLevelReport) OnLevelReport(_reports.back());
}

void SimRunner::TakeScreenshot() {
  // Set before the attempt, so a picture that fails is not tried again on every later frame.
  _shotTaken = true;
  if (_options.ScreenshotPath.empty()) return;
  if (!_host->WriteScreenshot(*_app, _options.ScreenshotPath, _options.ScreenshotWidth, _options.ScreenshotHeight)) {
    // The run plays on to its end, but the error then makes its exit code a failure.
    _error = "the screenshot " + _options.ScreenshotPath + " could not be made (is an EGL/GLES driver installed?)";
  }
}

}  // namespace quiver::sim
