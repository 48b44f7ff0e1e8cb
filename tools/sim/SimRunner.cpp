#include "tools/sim/SimRunner.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataDir.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/core/Gameplay.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/GatesNavigator.h"
#include "tools/sim/Bots.h"
#include "tools/sim/ResidentMemory.h"
#include "tools/sim/SimApplication.h"
#include "host/headless/AudioCapture.h"
#include "host/headless/HeadlessHost.h"
#include "game/base/SceneTags.h"

namespace quiver::sim {
namespace {

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hook for --level-file: every level scene is built from the one file, read and judged once.
LevelBuilder BuilderForLevelFile(const std::string& path, std::string& error) {
  LevelLoadResult loaded = LoadLevelFile(path);
  if (!loaded.Ok()) {
    error = "--level-file " + path + " cannot be played:";
    for (const std::string& problem : loaded.Problems) error += "\n  " + problem;
    return {};
  }
  const std::string name = FileNameOf(path);
  auto level = std::make_shared<const LevelFile>(std::move(*loaded.Level));
  return [level, name](Scene& scene, int32_t /*level*/) { BuildLevelFromFile(scene, *level, name); };
}

}  // namespace

SimRunner::SimRunner(SimOptions options) : _options(std::move(options)) {}

SimRunner::~SimRunner() {
  // The World goes first (its levels hold subscriptions to this runner), then the overrides.
  _audio.reset();
  _host.reset();
  _world.reset();
  if (_setLevelDir) SetLevelDirectory("");
  if (_setDataDir) SetDataDirOverride("");
}

int SimRunner::Fail(std::string message, int code) {
  _error = std::move(message);
  Log::Error("quiver-sim: ", _error);
  return code;
}

bool SimRunner::Prepare(GameOptions& game) {
  if (!_options.ReplayPath.empty()) {
    std::string error;
    std::optional<PointerTrace> trace = ReadPointerTrace(_options.ReplayPath, error);
    if (!trace) {
      _error = error;
      return false;
    }
    _replay.emplace(std::move(*trace));
  }
  // The seed: the command line's, else the one the replayed run was recorded with.
  _seed = _options.Seed ? *_options.Seed
                        : (_replay && _replay->Trace().Seed ? *_replay->Trace().Seed : Random::DEFAULT_SEED);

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
  game = _options.Game();
  if (!_options.LevelFile.empty()) {
    game.Levels = BuilderForLevelFile(_options.LevelFile, _error);
    if (!game.Levels) return false;
  }
  if (!_options.DataDir.empty()) {
    if (!EnsureDirectory(_options.DataDir)) {
      _error = "--data-dir " + _options.DataDir + " cannot be made";
      return false;
    }
    SetDataDirOverride(_options.DataDir);
    _setDataDir = true;
    game.DataDir = _options.DataDir;
    game.PreferencesPath = DefaultPreferencesPath();
  }
  // Without a data folder the run keeps everything in memory: a fresh player every time.
  return true;
}

int SimRunner::Run() {
  if (_ran) return Fail("a runner plays one run; make a new one");
  _ran = true;

  GameOptions game;
  if (!Prepare(game)) {
    const bool usage = !_replay && !_bot && _error.rfind("there is no bot", 0) == 0;
    return Fail(_error, usage ? EXIT_USAGE : EXIT_RUN_FAILED);
  }
  _recorded.Seed = _seed;
  Random::Shared().Seed(_seed);

  _app = std::make_unique<SimApplication>(std::move(game));
  _world = std::make_unique<World>();
  _host = std::make_unique<HeadlessHost>(*_world);
  _follower = std::make_unique<LevelFollower>(
      *_world, LevelFollower::Settings{_options.Levels, _options.LevelTimeLimit, _keepHistory});
  _follower->OnLevelOpened = [this](const LevelFollower::OpenLevel& open) { HandleLevelOpened(open); };
  _follower->OnLevelReport = [this](const LevelReport& report) { HandleLevelClosed(report); };
  // Every pointer event of the run, kept whole: a steering bot's come to kilobytes a level (the
  // creep of a long run's memory), so only when someone will read them.
  if (_keepHistory || !_options.RecordPath.empty()) {
    _world->GetSystem<Input>().OnEventApplied = [this](int64_t frame, const PointerEvent& event) {
      _recorded.Events.push_back({frame, event});
    };
  }
  const Vec2 screen =
      _replay ? _replay->Trace().Screen : Vec2(PointerTrace::DEFAULT_SCREEN_WIDTH, PointerTrace::DEFAULT_SCREEN_HEIGHT);
  _recorded.Screen = screen;
  _host->Boot(*_app, nullptr, static_cast<int>(screen.x), static_cast<int>(screen.y));
  if (!_options.AudioPath.empty()) _audio = std::make_unique<AudioCapture>(*_world);

  while (!_follower->Done()) {
    QueueInput();
    _host->RunFrame();
    _follower->AfterFrame();
    if (_audio) _audio->AfterFrame(_host->Step());
    if (!_shotTaken && _options.ScreenshotAt && _world->GetTime().RealTime + 1e-9 >= *_options.ScreenshotAt) {
      TakeScreenshot();
    }
  }
  if (_error.empty()) _error = _follower->Error();
  if (!_options.ScreenshotPath.empty() && !_shotTaken) {
    if (_options.ScreenshotAt) {
      Log::Warning("quiver-sim: the run ended before --at ", *_options.ScreenshotAt,
                   " s; the screenshot shows its end");
    }
    TakeScreenshot();
  }
  // The player closes the game: progress and coins are kept as on a phone.
  _world->NotifyApplicationQuit();

  int code = _error.empty() ? EXIT_RUN_OK : Fail(_error);
  if (_audio && !_audio->WriteWav(_options.AudioPath))
    code = Fail("--audio " + _options.AudioPath + " could not be written");
  if (!_options.RecordPath.empty()) {
    std::string error;
    if (!WritePointerTrace(_options.RecordPath, _recorded, error)) code = Fail(error);
  }
  return code;
}

const std::vector<LevelReport>& SimRunner::Reports() const {
  static const std::vector<LevelReport> none;
  return _follower ? _follower->Reports() : none;
}

void SimRunner::HandleLevelOpened(const LevelFollower::OpenLevel& /*open*/) {
  _levelStartPending = true;
  if (_audio) _audio->Start();  // the first level's load is the file's time 0
}

void SimRunner::HandleLevelClosed(const LevelReport& report) {
  // Between levels the finger is up, as a player's is who has tapped through the level's end: a
  // finger held into the next level would start its ride on the frame it loads.
  if (!_replay) {
    _pointer.Release();
    Input& input = _world->GetSystem<Input>();
    for (const PointerEvent& event : _pointer.TakeEvents()) input.QueueEvent(event);
  }
  if (OnLevelReport) OnLevelReport(report);
  const int32_t closed = _follower->Closed();
  if (_options.MemoryEvery > 0 && (closed % _options.MemoryEvery == 0 || closed == _options.Levels)) {
    std::fprintf(stderr, "quiver-sim: memory after level %d: %lld kB\n", closed,
                 static_cast<long long>(ResidentKilobytes()));
    std::fflush(stderr);
  }
}

void SimRunner::QueueInput() {
  Input& input = _world->GetSystem<Input>();
  const int64_t next = _world->GetTime().FrameCount + 1;
  if (_replay) {
    // Each recorded event goes in just before the frame that applied it.
    _replay->Feed(input, next);
    return;
  }

  LevelView level;
  BotView view;
  view.TheWorld = _world.get();
  view.Frame = next;
  view.ScreenSize = input.ScreenSize();
  view.FrameSeconds = _host->Step() * _world->GetTime().TimeScale;
  const LevelFollower::OpenLevel* open = _follower->Open();
  if (Gameplay* gameplay = _follower->LiveGameplay()) {
    level.RawLevel = open->Report.RawLevel;
    level.TheGameplay = gameplay;
    level.Seconds = _world->GetTime().GameTime - open->LoadedAt;
    Node& root = gameplay->GetNode();
    level.Navigator = root.GetComponentInChildren<GatesNavigator>(true);
    level.Spawner = root.GetComponent<ArrowSpawner>();
    level.Mover = _world->FindWithTag(Tags::LEFT_RIGHT_MOVER);
    // The map of the run, once the navigator has found its partners (its set-up step has run).
    if (level.Navigator && level.Navigator->arrowHolder) {
      if (!_map || _mapSerial != open->Serial) {
        _map = std::make_shared<const TrackMap>(ReadTrackMap(*_world, *level.Navigator));
        _mapSerial = open->Serial;
      }
      level.Map = _map.get();
      level.Ride = ReadRideState(*level.Map, *level.Navigator, level.Arrows(), level.MoverX());
      level.RideSpeed = level.Navigator->IsStarted() ? level.Navigator->arrowHolder->FollowSpeed : 0.0f;
    }
    if (level.Mover) {
      if (const auto* reader = level.Mover->GetComponent<FingerMovementReader>(); reader && view.ScreenSize.x >= 1.0f) {
        view.DragUnitsPerPixel =
            reader->Multiplier * FingerMovementReader::UNITS_PER_SCREEN_WIDTH_PER_MULTIPLIER / view.ScreenSize.x;
      }
    }
    view.Level = &level;
  }
  if (_levelStartPending && view.Level) {
    _levelStartPending = false;
    _bot->LevelStarted(view, _pointer);
  }
  _bot->Frame(view, _pointer);
  for (const PointerEvent& event : _pointer.TakeEvents()) input.QueueEvent(event);
}

void SimRunner::TakeScreenshot() {
  _shotTaken = true;
  if (_options.ScreenshotPath.empty()) return;
  if (!_host->WriteScreenshot(*_app, _options.ScreenshotPath, _options.ScreenshotWidth, _options.ScreenshotHeight)) {
    _error = "the screenshot " + _options.ScreenshotPath + " could not be made (is an EGL/GLES driver installed?)";
  }
}

}  // namespace quiver::sim
