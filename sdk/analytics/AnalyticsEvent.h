#pragma once
// One event sent to the analytics or attribution service, and its one-line JSON form.
//
// Lines, one per event, keys always in this order:
//   {"kind":"level_started","level":3}
//   {"kind":"level_completed","level":3}
//   {"kind":"level_failed","level":3}
//   {"kind":"custom","name":"rw_incremental","level":3,"parameters":{"total":2}}
//   {"kind":"custom","name":"rw_arrow","level":3}                     (no parameters: no member)
//   {"kind":"attribution","token":"lvl010"}
// Parameters keep the order they were given in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quiver::sdk {

enum class AnalyticsEventKind { LevelStarted, LevelCompleted, LevelFailed, Custom, Attribution };

struct AnalyticsParameter {
  std::string Name;
  int32_t Value = 0;

  bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
  AnalyticsEventKind Kind = AnalyticsEventKind::Custom;
  std::string Name;                            // custom events only
  int32_t Level = 0;                           // every kind but attribution
  std::vector<AnalyticsParameter> Parameters;  // custom events only
  std::string Token;                           // attribution events only

  // kind: LevelStarted, LevelCompleted or LevelFailed.
  static AnalyticsEvent ForLevel(AnalyticsEventKind kind, int32_t level);
  static AnalyticsEvent ForCustom(std::string_view name, int32_t level, std::vector<AnalyticsParameter> parameters);
  static AnalyticsEvent ForAttribution(std::string_view token);

  bool operator==(const AnalyticsEvent&) const = default;
};

// "level_started", "level_completed", "level_failed", "custom", "attribution".
[[nodiscard]] std::string_view AnalyticsEventKindName(AnalyticsEventKind kind);

// The event as one line of JSON, without the line break.
[[nodiscard]] std::string ToJsonLine(const AnalyticsEvent& event);

}  // namespace quiver::sdk
