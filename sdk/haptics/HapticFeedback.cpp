/*
 * Logs, counts and records a kind before handing it to the backend, so the tallies work with no
 * backend set.
 */
#include "sdk/haptics/HapticFeedback.h"

#include "engine/core/Log.h"

namespace quiver::sdk {

void HapticFeedback::Play(HapticKind kind) {
  Log::Debug("Haptic feedback: ", HapticKindName(kind));
  ++_counts[static_cast<size_t>(kind)];
  _played.push_back(kind);
  if (_backend != nullptr) _backend->Play(kind);
}

void HapticFeedback::ClearRecord() {
  _counts.fill(0);
  _played.clear();
}

}  // namespace quiver::sdk
