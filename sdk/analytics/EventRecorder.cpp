/*
 * Serializes each event once on arrival, keeps the event in a bounded list and hands event and
 * line to the sinks in the order they were added. The two text dumps serialize the kept list
 * afresh.
 */
#include "sdk/analytics/EventRecorder.h"

#include <cstddef>
#include <utility>

namespace quiver::sdk {

void EventRecorder::Record(AnalyticsEvent event) {
  const std::string line = ToJsonLine(event);
  // At 512 kept events the oldest 257 go, leaving 255; the push makes 256, within the reserved
  // room.
  if (_events.size() >= 2 * KEPT_EVENTS) {
    _events.erase(_events.begin(), _events.end() - static_cast<std::ptrdiff_t>(KEPT_EVENTS - 1));
  }
  _events.push_back(std::move(event));
  for (const auto& sink : _sinks) sink->Write(_events.back(), line);
}

void EventRecorder::AddSink(std::unique_ptr<EventSink> sink) {
  if (sink != nullptr) _sinks.push_back(std::move(sink));
}

std::string EventRecorder::EventsAsJsonArray() const {
  std::string text = "[";
  for (size_t i = 0; i < _events.size(); ++i) {
    if (i > 0) text.push_back(',');
    text += ToJsonLine(_events[i]);
  }
  text.push_back(']');
  return text;
}

std::string EventRecorder::EventsAsJsonLines() const {
  std::string text;
  for (const AnalyticsEvent& event : _events) {
    text += ToJsonLine(event);
    text.push_back('\n');
  }
  return text;
}

}  // namespace quiver::sdk
