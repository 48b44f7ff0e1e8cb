/*
 * Builds analytics events and writes one as a single line of JSON. Each builder fills the fields
 * its kind uses and leaves the others at their defaults; ToJsonLine then picks by kind which
 * fields to write, so a new field or kind needs a change in both places.
 */
#include "sdk/analytics/AnalyticsEvent.h"

#include <utility>

#include "engine/json/JsonReader.h"

namespace quiver::sdk {

AnalyticsEvent AnalyticsEvent::ForLevel(AnalyticsEventKind kind, int32_t level) {
  AnalyticsEvent event;
  // The kind is not checked: Custom passed here would give an event with an empty name.
  event.Kind = kind;
  event.Level = level;
  return event;
}

AnalyticsEvent AnalyticsEvent::ForCustom(std::string_view name, int32_t level,
                                         std::vector<AnalyticsParameter> parameters) {
  AnalyticsEvent event;
  event.Kind = AnalyticsEventKind::Custom;
  event.Name = std::string{name};
  event.Level = level;
  event.Parameters = std::move(parameters);
  return event;
}

AnalyticsEvent AnalyticsEvent::ForAttribution(std::string_view token) {
  AnalyticsEvent event;
  event.Kind = AnalyticsEventKind::Attribution;
  event.Token = std::string{token};
  return event;
}

std::string_view AnalyticsEventKindName(AnalyticsEventKind kind) {
  switch (kind) {
    case AnalyticsEventKind::LevelStarted:
      return "level_started";
    case AnalyticsEventKind::LevelCompleted:
      return "level_completed";
    case AnalyticsEventKind::LevelFailed:
      return "level_failed";
    case AnalyticsEventKind::Custom:
      return "custom";
    case AnalyticsEventKind::Attribution:
      return "attribution";
  }
  return "custom";
}

std::string ToJsonLine(const AnalyticsEvent& event) {
  std::string line = "{\"kind\":";
  AppendJsonString(line, AnalyticsEventKindName(event.Kind));
  // Attribution has neither name nor level, so its line is closed here, ahead of the shared
  // members.
  if (event.Kind == AnalyticsEventKind::Attribution) {
    line += ",\"token\":";
    AppendJsonString(line, event.Token);
    line.push_back('}');
    return line;
  }
  if (event.Kind == AnalyticsEventKind::Custom) {
    line += ",\"name\":";
    AppendJsonString(line, event.Name);
  }
  line += ",\"level\":" + std::to_string(event.Level);
  // An empty list leaves the member out instead of writing an empty object.
  if (event.Kind == AnalyticsEventKind::Custom && !event.Parameters.empty()) {
    line += ",\"parameters\":{";
    for (size_t i = 0; i < event.Parameters.size(); ++i) {
      // The comma goes before every entry but the first, giving {"a":1,"b":2}.
      if (i > 0) line.push_back(',');
      AppendJsonString(line, event.Parameters[i].Name);
      line += ":" + std::to_string(event.Parameters[i].Value);
    }
    line.push_back('}');
  }
  line.push_back('}');
  return line;
}

}  // namespace quiver::sdk
