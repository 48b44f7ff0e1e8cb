#pragma once
// The browser's vibration as a haptic backend: each kind is a short pattern for navigator.vibrate.
// Only in the web build; browsers ignore vibration until the player's first touch.

#ifdef __EMSCRIPTEN__
#include <memory>

#include "sdk/haptics/HapticBackend.h"

namespace quiver::sdk {

[[nodiscard]] std::unique_ptr<HapticBackend> MakeWebVibrationBackend();

}  // namespace quiver::sdk
#endif
