#pragma once
// The record both stand-in services write to: every event in the order it was sent, handed to each
// sink (the desktop's analytics.jsonl) and kept in memory for tests to read: the latest
// KEPT_EVENTS at least, as a session of many hours must not grow without end (a level sends about
// five events; the older ones are forgotten in batches of KEPT_EVENTS, the sinks have them all).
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
  static constexpr size_t KEPT_EVENTS = 256;

  // The room for the kept events is taken at once, so a long session never moves them.
  EventRecorder() { _events.reserve(2 * KEPT_EVENTS); }

  void Record(AnalyticsEvent event);

  // Sinks see every event recorded after they were added.
  void AddSink(std::unique_ptr<EventSink> sink);

  // The kept events, oldest first: all of them until more than 2 * KEPT_EVENTS were recorded.
  const std::vector<AnalyticsEvent>& Events() const { return _events; }
  // The kept events as JSON text: one JSON array of the event objects ("[]" when none); what the web page reads.
  [[nodiscard]] std::string EventsAsJsonArray() const;
  // The kept events as JSON lines, each ended by "\n": the same text as the desktop file, or its end.
  [[nodiscard]] std::string EventsAsJsonLines() const;

  // Forgets the kept events (sinks and what they already wrote are untouched).
  void ClearEvents() { _events.clear(); }

 private:
  std::vector<AnalyticsEvent> _events;
  std::vector<std::unique_ptr<EventSink>> _sinks;
};

}  // namespace quiver::sdk
