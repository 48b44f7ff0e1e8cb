#pragma once
// The analytics service's four calls, as the game's Tracker and LevelLoader make them. Each call
// becomes one event in the shared EventRecorder; nothing is queued, batched or sent anywhere else.
//
//   sdk::EventRecorder recorder;
//   recorder.AddSink(std::make_unique<sdk::JsonLinesFileSink>(dataDir + "/analytics.jsonl"));
//   sdk::AnalyticsService analytics(recorder);
//   analytics.CustomEvent("rw_incremental", 4, {{"total", 2}});

#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/analytics/AnalyticsEvent.h"
#include "sdk/analytics/EventRecorder.h"

namespace quiver::sdk {

class AnalyticsService {
 public:
  // The recorder must outlive the service.
  explicit AnalyticsService(EventRecorder& recorder) : _recorder(recorder) {}

  void LevelStarted(int32_t level);
  void LevelCompleted(int32_t level);
  void LevelFailed(int32_t level);
  // Parameters are kept in the order given; none is fine.
  void CustomEvent(std::string_view name, int32_t level, std::vector<AnalyticsParameter> parameters = {});

  EventRecorder& Recorder() const { return _recorder; }

 private:
  EventRecorder& _recorder;
};

}  // namespace quiver::sdk
