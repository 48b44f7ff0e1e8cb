#pragma once
// Appends each event as one JSON line to a file ("analytics.jsonl" in the data folder on the
// desktop), each line handed to the system at once so a killed game loses nothing already sent.
//
// The file is opened on the first event. When it cannot be opened, or a line cannot be written
// (a full disk, a file made read-only), the game plays on: one warning names the file and the
// reason, the events stay in the recorder's memory, and every later event tries again (no further
// warning until a line is written again, which is noted once). A line cut short by a failing write
// is ended before the next one, so every later line still reads as JSON.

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
  // Events whose line did not reach the file.
  [[nodiscard]] int64_t DroppedEvents() const { return _dropped; }

 private:
  bool Open(std::string& failure);
  void Failed(const std::string& failure);

  std::string _path;
  int _fd = -1;
  bool _failing = false;   // the last event did not reach the file (warned once for the run)
  bool _cutShort = false;  // the file may end inside a line
  int64_t _dropped = 0;
};

}  // namespace quiver::sdk
