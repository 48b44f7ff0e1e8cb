#pragma once
// The record both stand-in services write to: every event in the order it was sent, kept in memory
// for the life of the process (the web page and tests read it from here) and handed to each sink
// (the desktop's analytics.jsonl).
//
// Analytics and attribution events share one record and one file, told apart by their "kind", so
// the order between a level's completion and its attribution milestone is plain to see.

#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsEvent.h"
#include "sdk/analytics/EventSink.h"

namespace quiver::sdk {

class EventRecorder {
 public:
  void Record(AnalyticsEvent event);

  // Sinks see every event recorded after they were added.
  void AddSink(std::unique_ptr<EventSink> sink);

  const std::vector<AnalyticsEvent>& Events() const { return _events; }
  // Every event as JSON text: one JSON array of the event objects ("[]" when none); what the web page reads.
  [[nodiscard]] std::string EventsAsJsonArray() const;
  // Every event as JSON lines, each ended by "\n": the same text as the desktop file.
  [[nodiscard]] std::string EventsAsJsonLines() const;

  // Forgets the kept events (sinks and what they already wrote are untouched).
  void ClearEvents() { _events.clear(); }

 private:
  std::vector<AnalyticsEvent> _events;
  std::vector<std::unique_ptr<EventSink>> _sinks;
};

}  // namespace quiver::sdk
