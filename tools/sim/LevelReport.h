#pragma once
// What the runner saw of one level played: one JSON line of the --report output.
//
//   {"level":3,"scene":"Level_3","end_type":"standard","outcome":"won","reason":null,
//    "arrows_at_finish":42,"coins_before":120,"coins_after":310,"game_seconds":27.35,
//    "frames":1641,"events":[{"event":"GameStarted","time":0.52},
//                            {"event":"PassedFinishLine","time":24.1,"arrows":42}, ...]}
//
// outcome: "won" (the level raised OnLevelFinished), "lost" (OnLevelFailed; reason "out_of_arrows"
// or "missed_boss"), or "not_finished" (reason "time_limit": the runner gave up after its limit of
// game time; "left": the game moved on from the level without a result).
// arrows_at_finish is null when the swarm never crossed the finish line. Event times are game
// seconds since the level loaded; game_seconds runs from the load to the result (or to the moment
// the runner gave up or the level was left).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiver::sim {

struct LevelEventRecord {
  std::string Event;              // "GameStarted", "PassedFinishLine", "LevelFinished", "LevelFailed",
                                  // "NextLevelRequested", "RestartLevelRequested",
                                  // "ClaimedLevelEndMultiplyOffer"
  double Time = 0.0;              // game seconds since the level loaded
  std::optional<int32_t> Arrows;  // PassedFinishLine, LevelFailed
  std::string Reason;             // LevelFailed

  friend bool operator==(const LevelEventRecord&, const LevelEventRecord&) = default;
};

namespace Outcome {
inline constexpr const char* WON = "won";
inline constexpr const char* LOST = "lost";
inline constexpr const char* NOT_FINISHED = "not_finished";
}  // namespace Outcome

namespace NotFinishedReason {
inline constexpr const char* TIME_LIMIT = "time_limit";
inline constexpr const char* LEFT = "left";
}  // namespace NotFinishedReason

struct LevelReport {
  int32_t RawLevel = 0;
  std::string Scene;
  std::string EndType;  // "standard", "multipliers_fullautomatic", "multipliers_semiautomatic"
  std::string Outcome = Outcome::NOT_FINISHED;
  std::string Reason;  // empty: null
  std::optional<int32_t> ArrowsAtFinish;
  int64_t CoinsBefore = 0;
  int64_t CoinsAfter = 0;
  double GameSeconds = 0.0;
  int64_t Frames = 0;  // frames the level was played
  std::vector<LevelEventRecord> Events;

  [[nodiscard]] bool Won() const { return Outcome == Outcome::WON; }
  friend bool operator==(const LevelReport&, const LevelReport&) = default;
};

// The report as one line of JSON (no newline). Times are rounded to the millisecond so that a line
// reads the same on every host.
[[nodiscard]] std::string ToJsonLine(const LevelReport& report);

// The report as one line for a person, e.g.
//   Level_3 (level 3): won, 42 arrows at the finish, coins 120 -> 310, 27.35 s
[[nodiscard]] std::string ToSummaryLine(const LevelReport& report);

}  // namespace quiver::sim
