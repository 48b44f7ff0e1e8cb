#include "game/run/KeyframeCurve.h"

#include <algorithm>

#include "engine/core/StableOrder.h"

namespace quiver {

KeyframeCurve::KeyframeCurve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void KeyframeCurve::SetKeys(std::vector<CurveKey> keys) {
  // In time order, keys at the same time in the order given (a float widens to the same double, so
  // the order is the one the times themselves give).
  std::vector<double> times;
  times.reserve(keys.size());
  for (const CurveKey& key : keys) times.push_back(key.Time);
  std::vector<size_t> order;
  StableOrder(times, false, order);
  _keys.clear();
  _keys.reserve(keys.size());
  for (const size_t i : order) _keys.push_back(keys[i]);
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
