#pragma once
// LevelFollower: watches the game play its levels and writes what each level did (LevelReport),
// the same way on every host that runs the game at the fixed step: the headless runner, and a
// recorded trace replayed in the window or in the page.
//
//   LevelFollower follower(world, {.Levels = 2});
//   follower.OnLevelReport = [](const LevelReport& r) { std::puts(ToJsonLine(r).c_str()); };
//   loop { queue this frame's input; run the frame; follower.AfterFrame(); if (follower.Done()) break; }
//
// After every frame:
//   - a level's record opens when the level loader raises OnLevelLoaded, and it follows that
//     level's Gameplay events in order;
//   - it closes when the game leaves the level (its scene goes, or the next level loads), so the
//     coins after include whatever the level's end paid;
//   - once a level has its result, the game's own flow moves on (popups, the interim restart).
//     If the level is still there MOVE_ON_SECONDS later, the follower taps on as a player would:
//     next level after a win, restart after a loss, through the popup when it takes input;
//   - a level without a result after the time limit is reported as not finished, and the run
//     ends there (nothing would ever move it on); so does a level that will not go;
//   - the run also ends when no level loads for LOAD_FRAME_LIMIT frames.
// Done() after Levels level records, or when the run has ended early (Error() then says why, but
// for a level given up on at its time limit, which is a result, not an error).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "tools/sim/LevelReport.h"

namespace quiver {
class Gameplay;
class World;
}  // namespace quiver

namespace quiver::sim {

class LevelFollower {
 public:
  // Game seconds after a level's result before the follower moves the game on itself.
  static constexpr float MOVE_ON_SECONDS = 5.0f;
  // Game seconds after moving on before a level that still does not go is given up.
  static constexpr float STUCK_SECONDS = 10.0f;
  // Frames to wait for a level to load (at start-up and between levels).
  static constexpr int64_t LOAD_FRAME_LIMIT = 600;

  struct Settings {
    int32_t Levels = 1;             // records to write before the run is done
    float LevelTimeLimit = 120.0f;  // game seconds a level may last without a result
    // Keep every record for Reports(); off for long runs that only read OnLevelReport, whose
    // memory would otherwise grow with every level.
    bool KeepReports = true;
  };

  // The level whose record is open.
  struct OpenLevel {
    uint64_t Serial = 0;        // counts the levels opened, from 1
    LevelReport Report;         // so far
    NodeRef GameplayNode;       // the level's Gameplay object; stale once the level is gone
    double LoadedAt = 0.0;      // game time
    double LoadedRealAt = 0.0;  // real time: a game clock stopped for good (time scale 0) still ends
    int64_t LoadedFrame = 0;
    std::optional<double> ResultAt;
    bool MovedOn = false;
    double MovedOnAt = 0.0;
  };

  LevelFollower(World& world, Settings settings);
  LevelFollower(const LevelFollower&) = delete;
  LevelFollower& operator=(const LevelFollower&) = delete;

  // A level's record has opened: during the frame that loaded it.
  std::function<void(const OpenLevel&)> OnLevelOpened;
  // Each level's record, as it closes.
  std::function<void(const LevelReport&)> OnLevelReport;

  // After each frame of the run.
  void AfterFrame();

  [[nodiscard]] bool Done() const { return _stop || _closed >= _settings.Levels; }
  [[nodiscard]] const std::string& Error() const { return _error; }
  // Every record so far (none when the settings keep none).
  [[nodiscard]] const std::vector<LevelReport>& Reports() const { return _reports; }
  // Records closed so far, kept or not.
  [[nodiscard]] int32_t Closed() const { return _closed; }
  [[nodiscard]] const OpenLevel* Open() const { return _open ? &*_open : nullptr; }
  // The open level's Gameplay while its node lives.
  [[nodiscard]] Gameplay* LiveGameplay() const;

 private:
  void AttachToLoader();
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void Note(uint64_t serial, LevelEventRecord event);
  void SubscribeToLevel(Gameplay& gameplay, uint64_t serial);
  void FollowLevel();
  void MoveOn(Gameplay& gameplay);
  void CloseLevel(const std::string& outcomeIfNone, const std::string& reasonIfNone);
  [[nodiscard]] double GameTime() const;

  World& _world;
  Settings _settings;
  std::vector<LevelReport> _reports;
  int32_t _closed = 0;
  std::optional<OpenLevel> _open;
  uint64_t _serial = 0;
  bool _loaderAttached = false;
  bool _stop = false;
  int64_t _framesWithoutLevel = 0;
  std::string _error;
};

}  // namespace quiver::sim
