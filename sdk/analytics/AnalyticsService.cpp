/*
 * Turns each call into an AnalyticsEvent and hands it straight to _recorder, with no check on the
 * level or name, so repeated calls are recorded again.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <utility>

namespace quiver::sdk {

void AnalyticsService::LevelStarted(int32_t level) {
  _recorder.Record(AnalyticsEvent::ForLevel(AnalyticsEventKind::LevelStarted, level));
}

void AnalyticsService::LevelCompleted(int32_t level) {
  _recorder.Record(AnalyticsEvent::ForLevel(AnalyticsEventKind::LevelCompleted, level));
}

void AnalyticsService::LevelFailed(int32_t level) {
  _recorder.Record(AnalyticsEvent::ForLevel(AnalyticsEventKind::LevelFailed, level));
}

void AnalyticsService::CustomEvent(std::string_view name, int32_t level, std::vector<AnalyticsParameter> parameters) {
  // The list was taken by value, so it is moved on without another copy.
  _recorder.Record(AnalyticsEvent::ForCustom(name, level, std::move(parameters)));
}

}  // namespace quiver::sdk
