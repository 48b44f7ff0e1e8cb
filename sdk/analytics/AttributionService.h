#pragma once
// The attribution service's one call: track an event identified by its token (the per-build tokens
// of the level milestones, see sdk/settings/BuildSettings.h). Recorded as an event of kind
// "attribution" in the same EventRecorder, and so in the same analytics.jsonl, as the analytics.

#include <string_view>

#include "sdk/analytics/EventRecorder.h"

namespace quiver::sdk {

class AttributionService {
 public:
  // The recorder must outlive the service.
  explicit AttributionService(EventRecorder& recorder) : _recorder(recorder) {}

  void TrackEvent(std::string_view token);

 private:
  EventRecorder& _recorder;
};

}  // namespace quiver::sdk
