#include "sdk/haptics/WebVibrationBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// pattern: milliseconds on, off, on, ...; a browser without vibration simply does nothing.
// clang-format off
EM_JS(void, quiver_vibrate, (const int* pattern, int count), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  const steps = [];
  for (let i = 0; i < count; i++) steps.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(steps); } catch (e) {}
});
// clang-format on

namespace quiver::sdk {
namespace {

// Impacts are single taps of different weight; success is a quick double tap, warning a longer
// double buzz, so the two notifications never feel alike.
class WebVibrationBackend final : public HapticBackend {
 public:
  void Play(HapticKind kind) override {
    static constexpr int LIGHT[] = {10};
    static constexpr int HEAVY[] = {35};
    static constexpr int SUCCESS[] = {20, 60, 20};
    static constexpr int WARNING[] = {60, 80, 60};
    switch (kind) {
      case HapticKind::LightImpact:
        quiver_vibrate(LIGHT, 1);
        break;
      case HapticKind::HeavyImpact:
        quiver_vibrate(HEAVY, 1);
        break;
      case HapticKind::Success:
        quiver_vibrate(SUCCESS, 3);
        break;
      case HapticKind::Warning:
        quiver_vibrate(WARNING, 3);
        break;
    }
  }
};

}  // namespace

std::unique_ptr<HapticBackend> MakeWebVibrationBackend() { return std::make_unique<WebVibrationBackend>(); }

}  // namespace quiver::sdk
#endif
