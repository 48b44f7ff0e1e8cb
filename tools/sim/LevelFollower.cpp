/*
 * Turns a running game into a sequence of level reports, polled once per frame and fed by the
 * game's own events in between. The loader's event opens a record, event handlers tagged with that
 * record's serial fill it, and closing it hands the report to the callback and, if wanted, to the
 * kept list. The single optional open record is the state that all these steps share: the
 * per-frame check times it out, nudges the game on, or closes it once the level's object is gone.
 * AfterFrame has to run after each frame, because the loader subscription, the time limits and the
 * count of idle frames all advance there.
 */
#include "tools/sim/LevelFollower.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/content/MainScene.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/economy/WalletAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "game/base/EnumNames.h"

namespace quiver::sim {
namespace {

// The tables' names are literals, so their data ends in a terminating zero.
const char* EndTypeName(EndOfLevelType type) { return NameIn(END_OF_LEVEL_TYPE_NAMES, type, "standard").data(); }

const char* FailReasonName(LevelFailReason reason) { return NameIn(FAIL_REASON_NAMES, reason, "out_of_arrows").data(); }

}  // namespace

LevelFollower::LevelFollower(World& world, Settings settings) : _world(world), _settings(settings) {}

double LevelFollower::GameTime() const { return _world.GetTime().GameTime; }

// The order matters: FollowLevel may close the record, and the idle count below must see that in
// the same frame. The count restarts whenever a record is open, so only consecutive frames without
// a level add up, and the 601st of them ends the run.
void LevelFollower::AfterFrame() {
  AttachToLoader();
  FollowLevel();
  if (_open) {
    _framesWithoutLevel = 0;
  } else if (!Done() && ++_framesWithoutLevel > LOAD_FRAME_LIMIT) {
    _stop = true;
    // The closed count tells a game that never started a level from one that stalled between two
    // levels.
    _error = _closed == 0 ? "no level loaded within " + std::to_string(LOAD_FRAME_LIMIT) + " frames of start-up"
                          : "the next level did not load within " + std::to_string(LOAD_FRAME_LIMIT) + " frames";
  }
}

// Called every frame until it succeeds, since the loader's node may not exist yet in the first
// frames. The flag keeps a second subscription from opening each level twice.
void LevelFollower::AttachToLoader() {
  if (_loaderAttached) return;
  Node* node = _world.FindByName(LEVEL_LOADER_NAME);
  if (!node) return;
  LevelLoader* loader = node->GetComponent<LevelLoader>();
  if (!loader) return;
  // "Main" lives for the whole run, and so does its loader.
  loader->OnLevelLoaded.Subscribe(
      [this](int32_t rawLevel, Gameplay& gameplay) { HandleLevelLoaded(rawLevel, gameplay); });
  _loaderAttached = true;
}

void LevelFollower::HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay) {
  // A record still open here belongs to the previous level. The outcome passed in counts only if
  // that level had no result, so a level already won or lost keeps its own.
  if (_open) CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::LEFT);
  // Tested after the close above, because that close may have been the last record the run needed.
  // A level loaded after that point gets no record.
  if (Done()) return;
  OpenLevel open;
  open.Serial = ++_serial;
  open.Report.RawLevel = rawLevel;
  const Scene* scene = gameplay.GetNode().GetScene();
  open.Report.Scene = scene ? scene->Name() : std::string();
  open.Report.EndType = EndTypeName(RemoteConfigAPI::END_OF_LEVEL_TYPE());
  open.Report.CoinsBefore = WalletAPI::Instance().Coins();
  open.GameplayNode = gameplay.GetNode().Ref();
  // Three clocks are taken at the load: game time for event times and the limit, real time for a
  // stopped game clock, and the frame number for the frame count.
  open.LoadedAt = GameTime();
  open.LoadedRealAt = _world.GetTime().RealTime;
  open.LoadedFrame = _world.GetTime().FrameCount;
  // The record is in place before the subscriptions and the callback, since Note drops any event
  // that finds no open record with its serial.
  _open = std::move(open);
  SubscribeToLevel(gameplay, _open->Serial);
  if (OnLevelOpened) OnLevelOpened(*_open);
}

void LevelFollower::Note(uint64_t serial, LevelEventRecord event) {
  // A level whose record has closed (or one loaded after the run's last) is not reported.
  if (!_open || _open->Serial != serial) return;
  // The handlers pass 0.0 as a placeholder; the real time is stamped here, relative to the load. A
  // level loaded at 40.0 that raises an event at 64.1 records 24.1.
  event.Time = GameTime() - _open->LoadedAt;
  LevelReport& report = _open->Report;
  if (event.Event == "PassedFinishLine" && !report.ArrowsAtFinish) report.ArrowsAtFinish = event.Arrows;
  const bool result = event.Event == "LevelFinished" || event.Event == "LevelFailed";
  // The first result stands. A later result event is still added to the list but changes neither
  // the outcome nor the time.
  if (result && !_open->ResultAt) {
    _open->ResultAt = GameTime();
    report.Outcome = event.Event == "LevelFinished" ? Outcome::WON : Outcome::LOST;
    report.Reason = event.Reason;
    report.GameSeconds = event.Time;
  }
  report.Events.push_back(std::move(event));
}

void LevelFollower::SubscribeToLevel(Gameplay& gameplay, uint64_t serial) {
  // The subscriptions end with the level's Gameplay; the follower outlives every level.
  gameplay.OnGameStarted.Subscribe([this, serial] { Note(serial, {"GameStarted", 0.0, std::nullopt, ""}); });
  gameplay.OnPassedFinishLine.Subscribe([this, serial](int32_t arrows) {
    Note(serial, {"PassedFinishLine", 0.0, arrows, ""});
  });
  gameplay.OnLevelFinished.Subscribe([this, serial] { Note(serial, {"LevelFinished", 0.0, std::nullopt, ""}); });
  gameplay.OnLevelFailed.Subscribe([this, serial](LevelFailReason reason, int32_t arrows) {
    Note(serial, {"LevelFailed", 0.0, arrows, FailReasonName(reason)});
  });
  gameplay.OnNextLevelRequested.Subscribe([this, serial] {
    Note(serial, {"NextLevelRequested", 0.0, std::nullopt, ""});
  });
  gameplay.OnRestartLevelRequested.Subscribe([this, serial] {
    Note(serial, {"RestartLevelRequested", 0.0, std::nullopt, ""});
  });
  gameplay.OnClaimedLevelEndMultiplyOffer.Subscribe([this, serial] {
    Note(serial, {"ClaimedLevelEndMultiplyOffer", 0.0, std::nullopt, ""});
  });
}

Gameplay* LevelFollower::LiveGameplay() const {
  if (!_open) return nullptr;
  Node* node = _world.Resolve(_open->GameplayNode);
  return node ? node->GetComponent<Gameplay>() : nullptr;
}

void LevelFollower::FollowLevel() {
  if (!_open) return;
  Gameplay* gameplay = LiveGameplay();
  if (!gameplay) {
    CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::LEFT);
    return;
  }
  const double now = GameTime();
  if (!_open->ResultAt) {
    const double limit = static_cast<double>(_settings.LevelTimeLimit);
    // Real time gets a much wider margin than game time: with a limit of 120 s, this gives up
    // after 4 * 120 + 60 = 540 real seconds.
    const bool clockStopped = _world.GetTime().RealTime - _open->LoadedRealAt >= 4.0 * limit + 60.0;
    if (now - _open->LoadedAt >= limit || clockStopped) {
      Log::Info("LevelFollower: ", _open->Report.Scene, " has no result after ", _settings.LevelTimeLimit,
                " s of game time; the run ends here");
      // Set before the close, so that a report callback asking Done() already gets true.
      _stop = true;
      CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::TIME_LIMIT);
    }
    return;
  }
  // With the result at 27.35 s, the tap comes on the first frame at or after 32.35 s, and the
  // level is given up 10 game seconds after that tap.
  if (!_open->MovedOn && now - *_open->ResultAt >= static_cast<double>(MOVE_ON_SECONDS)) {
    _open->MovedOn = true;
    _open->MovedOnAt = now;
    MoveOn(*gameplay);
    return;
  }
  if (_open->MovedOn && now - _open->MovedOnAt >= static_cast<double>(STUCK_SECONDS)) {
    _error = _open->Report.Scene + " does not leave after its result and a request to move on";
    _stop = true;
    // The level has its result by now, so the report keeps won or lost and these two arguments go
    // unused.
    CloseLevel(Outcome::NOT_FINISHED, NotFinishedReason::LEFT);
  }
}

void LevelFollower::MoveOn(Gameplay& gameplay) {
  // The level end is waiting for a tap (a popup's button): tap on as a player would, through the
  // popup when it is up, so the payout and the restart go through the level's flow.
  if (_open->Report.Won()) {
    WinPopupRenderer* win = gameplay.WinPopupRenderer;
    if (win && win->GetNode().ActiveInHierarchy() && win->TakesInput()) {
      win->HandleRejectTapped();
    } else {
      gameplay.RaiseNextLevelRequested();
    }
  } else {
    LosePopupRenderer* lose = gameplay.LosePopupRenderer;
    if (lose && lose->GetNode().ActiveInHierarchy() && lose->TakesInput()) {
      lose->Hide();
    } else {
      gameplay.RaiseRestartLevelRequested();
    }
  }
}

void LevelFollower::CloseLevel(const std::string& outcomeIfNone, const std::string& reasonIfNone) {
  if (!_open) return;
  LevelReport report = std::move(_open->Report);
  if (!_open->ResultAt) {
    report.Outcome = outcomeIfNone;
    report.Reason = reasonIfNone;
    report.GameSeconds = GameTime() - _open->LoadedAt;
  }
  report.CoinsAfter = WalletAPI::Instance().Coins();
  report.Frames = _world.GetTime().FrameCount - _open->LoadedFrame;
  // The record is cleared and counted before any callback runs, so a callback sees Open() as null
  // and Closed() including this level.
  _open.reset();
  ++_closed;
  if (!_settings.KeepReports) {
    if (OnLevelReport) OnLevelReport(report);
    return;
  }
  _reports.push_back(std::move(report));
  // The callback receives a reference into the vector, which a later report may move; a listener
  // that needs the report for longer must copy it.
  if (OnLevelReport) OnLevelReport(_reports.back());
}

}  // namespace quiver::sim
