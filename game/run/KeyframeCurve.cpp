#include "game/run/KeyframeCurve.h"

#include <algorithm>

namespace quiver {

KeyframeCurve::KeyframeCurve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void KeyframeCurve::SetKeys(std::vector<CurveKey> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
  _keys = std::move(keys);
}

float KeyframeCurve::Evaluate(float time) const {
  if (_keys.empty()) return 1.0f;
  if (time <= _keys.front().Time) return _keys.front().Value;
  if (time >= _keys.back().Time) return _keys.back().Value;
  // The first key strictly after time; the one before it is at or before time.
  const auto after =
      std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& key) { return t < key.Time; });
  const CurveKey& b = *after;
  const CurveKey& a = *(after - 1);
  const float span = b.Time - a.Time;
  if (span <= 0.0f) return b.Value;
  const float share = (time - a.Time) / span;
  return a.Value + (b.Value - a.Value) * share;
}

}  // namespace quiver
