#pragma once
// Appends each event as one JSON line to a file ("analytics.jsonl" in the data folder on the
// desktop), flushed after every line so a killed game loses nothing already sent. The file is opened
// on the first event; if it cannot be opened the game goes on without it after one warning.

#include <cstdio>
#include <string>

#include "sdk/analytics/EventSink.h"

namespace quiver::sdk {

inline constexpr std::string_view ANALYTICS_FILE_NAME = "analytics.jsonl";

class JsonLinesFileSink final : public EventSink {
 public:
  explicit JsonLinesFileSink(std::string path);
  ~JsonLinesFileSink() override;
  JsonLinesFileSink(const JsonLinesFileSink&) = delete;
  JsonLinesFileSink& operator=(const JsonLinesFileSink&) = delete;

  void Write(const AnalyticsEvent& event, std::string_view jsonLine) override;

  const std::string& Path() const { return _path; }

 private:
  std::string _path;
  std::FILE* _file = nullptr;
  bool _failed = false;  // opening failed once: do not retry (and warn) on every event
};

}  // namespace quiver::sdk
