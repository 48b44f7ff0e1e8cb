/*
 * Formats a finished level report in two ways: a JSON object on one line for programs and a short
 * sentence for people. Both only read the report, and a missing value becomes null in the one and
 * plain words or nothing in the other.
 */
#include "tools/sim/LevelReport.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace quiver::sim {
namespace {

// Rounds to the nearest thousandth: 27.3456 becomes 27345.6, then 27346, then 27.346.
double Millis(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

nlohmann::ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

}  // namespace

std::string ToJsonLine(const LevelReport& report) {
  // ordered_json keeps the members in the order a reader expects them.
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const LevelEventRecord& e : report.Events) {
    nlohmann::ordered_json event;
    event["event"] = e.Event;
    event["time"] = Millis(e.Time);
    // Events leave out a key they have no value for, while the level's own keys below are written
    // even when their value is null.
    if (e.Arrows) event["arrows"] = *e.Arrows;
    if (!e.Reason.empty()) event["reason"] = e.Reason;
    events.push_back(std::move(event));
  }
  nlohmann::ordered_json line;
  line["level"] = report.RawLevel;
  line["scene"] = report.Scene;
  line["end_type"] = report.EndType;
  line["outcome"] = report.Outcome;
  line["reason"] = TextOrNull(report.Reason);
  line["arrows_at_finish"] =
      report.ArrowsAtFinish ? nlohmann::ordered_json(*report.ArrowsAtFinish) : nlohmann::ordered_json(nullptr);
  line["coins_before"] = report.CoinsBefore;
  line["coins_after"] = report.CoinsAfter;
  line["game_seconds"] = Millis(report.GameSeconds);
  line["frames"] = report.Frames;
  line["events"] = std::move(events);
  // Names come from the game and the file system: never let a stray byte stop the report.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ToSummaryLine(const LevelReport& r) {
  const std::string arrows =
      r.ArrowsAtFinish ? std::to_string(*r.ArrowsAtFinish) + " arrows at the finish" : "no finish";
  // snprintf cuts a longer line at 511 characters and still ends it with a zero, so a very long
  // scene name or reason shortens the summary instead of overrunning the buffer.
  char line[512];
  std::snprintf(line, sizeof line, "%s (level %d): %s%s%s, %s, coins %lld -> %lld, %.2f s", r.Scene.c_str(), r.RawLevel,
                r.Outcome.c_str(), r.Reason.empty() ? "" : " / ", r.Reason.c_str(), arrows.c_str(),
                static_cast<long long>(r.CoinsBefore), static_cast<long long>(r.CoinsAfter), r.GameSeconds);
  return line;
}

}  // namespace quiver::sim
