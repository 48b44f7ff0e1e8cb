#include "sdk/analytics/AnalyticsEvent.h"

#include <cstdio>
#include <utility>

namespace quiver::sdk {
namespace {

// A JSON string literal. Event names and tokens are plain ASCII in practice; other bytes pass
// through unchanged, control characters are escaped so a line never breaks.
void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

}  // namespace

AnalyticsEvent AnalyticsEvent::ForLevel(AnalyticsEventKind kind, int32_t level) {
  AnalyticsEvent event;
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
  if (event.Kind == AnalyticsEventKind::Custom && !event.Parameters.empty()) {
    line += ",\"parameters\":{";
    for (size_t i = 0; i < event.Parameters.size(); ++i) {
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
