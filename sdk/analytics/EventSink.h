#pragma once
// Where recorded analytics and attribution events go besides the in-memory list: a file on the
// desktop (JsonLinesFileSink), anything a test or host wants to watch.

#include <string_view>

#include "sdk/analytics/AnalyticsEvent.h"

namespace quiver::sdk {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Called once per event, in the order the game sent them; jsonLine is ToJsonLine(event).
  virtual void Write(const AnalyticsEvent& event, std::string_view jsonLine) = 0;
};

}  // namespace quiver::sdk
