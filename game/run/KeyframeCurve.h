#pragma once
// KeyframeCurve: a float-to-float curve given by keys (time, value), for shaping the swarm as it
// steers. Between two keys the value is interpolated linearly; before the first key and after the
// last it holds the end values. An empty curve reads 1 everywhere (a neutral factor), so a level
// without a curve still steers.
//
//   KeyframeCurve curve({{0.0f, 1.0f}, {0.5f, 4.0f}, {1.0f, 1.0f}});
//   float s = curve.Evaluate(0.25f);   // 2.5
//
// Keys are kept sorted by time; two keys at the same time make a step (the later one wins to the
// right of it).

#include <vector>

namespace quiver {

struct CurveKey {
  float Time = 0.0f;
  float Value = 0.0f;
  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class KeyframeCurve {
 public:
  KeyframeCurve() = default;
  explicit KeyframeCurve(std::vector<CurveKey> keys);

  void SetKeys(std::vector<CurveKey> keys);
  [[nodiscard]] const std::vector<CurveKey>& Keys() const { return _keys; }

  [[nodiscard]] float Evaluate(float time) const;

 private:
  std::vector<CurveKey> _keys;
};

}  // namespace quiver
