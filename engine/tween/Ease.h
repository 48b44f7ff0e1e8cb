#pragma once
// Easing curves: map a tween's progress t in [0, 1] to the share of the way it has covered. Every
// curve gives exactly 0 at t = 0 and exactly 1 at t = 1; back and elastic overshoot in between.
// A tween given no easing uses OutQuad (fast start, gentle arrival).

#include <cstdint>

namespace quiver {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// The eased share for progress t (clamped into [0, 1] first).
[[nodiscard]] float ApplyEase(Ease ease, float t);

// "OutQuad" and so on, for log lines.
[[nodiscard]] const char* EaseName(Ease ease);

}  // namespace quiver
