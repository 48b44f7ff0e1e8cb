#pragma once
// What makes a phone (or a browser) actually vibrate. HapticFeedback hands every played kind to
// its backend, if it has one; natively there is none and the log line is the feedback.

#include "sdk/haptics/HapticKind.h"

namespace quiver::sdk {

class HapticBackend {
 public:
  virtual ~HapticBackend() = default;
  virtual void Play(HapticKind kind) = 0;
};

}  // namespace quiver::sdk
