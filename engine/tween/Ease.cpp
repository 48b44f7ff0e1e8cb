/*
 * Maps a tween's linear progress to eased progress. ApplyEase is the way in: it settles everything
 * outside the open range 0 to 1 itself and passes the rest to Curve, whose formulas rely on that
 * range. EaseName looks names up by the enum's numeric value.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace quiver {
namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float BACK = 1.70158f;  // the classic overshoot of about 10 %
constexpr float BACK_IN_OUT = BACK * 1.525f;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Cube(float x) { return x * x * x; }
float Fourth(float x) { return x * x * x * x; }

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // The InOut power curves run the In curve at double speed and half height, then its mirror
      // image: 0.5 * (2t)^2 = 2t^2, and likewise the factors 4 for cubic and 8 for quartic. Both
      // halves meet at 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return Cube(t);
    case Ease::OutCubic:
      return 1.0f - Cube(1.0f - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * Cube(t) : 1.0f - 4.0f * Cube(1.0f - t);
    case Ease::InQuart:
      return Fourth(t);
    case Ease::OutQuart:
      return 1.0f - Fourth(1.0f - t);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * Fourth(t) : 1.0f - 8.0f * Fourth(1.0f - t);
    case Ease::InSine:
      return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine:
      return std::sin(t * PI * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * PI));
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
      // The root needs t within -1 to 1; beyond that it would be NaN.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                      : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case Ease::InBack:
      // Negative until t reaches about 0.63, with its lowest value near -0.1 at t = 0.42, so
      // callers must accept results outside 0 to 1.
      return (BACK + 1.0f) * Cube(t) - BACK * t * t;
    case Ease::OutBack:
      return 1.0f + (BACK + 1.0f) * Cube(t - 1.0f) + BACK * (t - 1.0f) * (t - 1.0f);
    case Ease::InOutBack: {
      const float u = 2.0f * t;
      if (t < 0.5f) return 0.5f * (u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT));
      // v runs from -1 to 0 over the second half; at t = 0.5 both branches give 0.5.
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((BACK_IN_OUT + 1.0f) * v + BACK_IN_OUT) + 2.0f);
    }
    case Ease::InElastic:
      // A sine with a period of 0.3 in t under an exponential envelope. The phase shift of 10.75
      // puts the sine at -1 when t = 1, so the curve ends at 1.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * PI / 3.0f));
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      const float s = std::sin((20.0f * t - 11.125f) * (2.0f * PI / 4.5f));
      return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s : 0.5f * std::exp2(-20.0f * t + 10.0f) * s + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half squeezes a full bounce curve into half the time and height, the first one
      // mirrored.
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Reached only by a value that matches no case, which then behaves as linear.
  return t;
}

}  // namespace

// Written as a negated comparison, the first test also sends NaN to 0.
float ApplyEase(Ease ease, float t) {
  // The ends are pinned so that a finished tween lands exactly on its target whatever the curve
  // (the exponential and elastic curves only come near 0 and 1 there).
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

const char* EaseName(Ease ease) {
  // Entries must stand in the order of the enum's values. One too few still compiles and leaves a
  // null pointer at the end.
  static const char* const NAMES[EASE_COUNT] = {
      "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",  "InOutCubic",
      "InQuart",   "OutQuart",  "InOutQuart", "InSine",       "OutSine",   "InOutSine", "InExpo",
      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc", "InBack",    "OutBack",
      "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
  };
  const int i = static_cast<int>(ease);
  return i >= 0 && i < EASE_COUNT ? NAMES[i] : "?";
}

}  // namespace quiver
