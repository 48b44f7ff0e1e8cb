#include "sdk/analytics/AttributionService.h"

#include "engine/core/Log.h"

namespace quiver::sdk {

void AttributionService::TrackEvent(std::string_view token) {
  if (token.empty()) {
    // An empty token is a build whose milestone tokens were never set; the event still counts.
    Log::Warning("Attribution event with an empty token; set the attribution tokens at configure time.");
  }
  _recorder.Record(AnalyticsEvent::ForAttribution(token));
}

}  // namespace quiver::sdk
