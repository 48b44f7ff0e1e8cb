/*
 * Turns a formation and a steering curve into the strip of track the shown arrows cover, and picks
 * the fan for the end throw. Span queries clamp the count, drop stale answers, then look one up or
 * work it out. The kept answers change inside const methods, so threads sharing one shape need a
 * lock. The spread choice keeps no state and replays the throw for each candidate.
 */
#include "tools/sim/SwarmShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "tools/sim/GateArithmetic.h"

namespace quiver::sim {

// Compares raw bytes, so 0.0 replaced by -0.0 counts as a change and merely costs a fresh
// calculation. Sizes are compared first, which keeps memcmp and std::equal within both arrays.
bool SwarmShape::KeptSpansHold() const {
  const std::vector<CurveKey>& keys = Curve.Keys();
  const auto sameKey = [](const CurveKey& a, const CurveKey& b) { return std::memcmp(&a, &b, sizeof(CurveKey)) == 0; };
  return _keptFormation.size() == FormationX.size() && _keptCurve.size() == keys.size() &&
         (FormationX.empty() ||
          std::memcmp(_keptFormation.data(), FormationX.data(), FormationX.size() * sizeof(float)) == 0) &&
         std::equal(keys.begin(), keys.end(), _keptCurve.begin(), sameKey);
}

void SwarmShape::KeepSpansFresh() const {
  if (KeptSpansHold()) return;
  _kept.clear();
  _keptFormation = FormationX;
  _keptCurve = Curve.Keys();
}

SwarmSpan SwarmShape::KeptSpan(float moverX, size_t shown) const {
  // The float's bits fill the upper half and the count the lower: moverX 0.5 with 10 shown gives
  // 0x3F0000000000000A.
  const uint64_t key = (uint64_t{__builtin_bit_cast(uint32_t, moverX)} << 32) | static_cast<uint32_t>(shown);
  auto it = _kept.find(key);
  if (it == _kept.end()) it = _kept.emplace(key, WorkOutSpan(moverX, shown)).first;
  return it->second;
}

SwarmSpan SwarmShape::SpanAt(float moverX, int32_t count) const {
  const size_t shown = std::min(FormationX.size(), static_cast<size_t>(std::max(count, 0)));
  if (shown == 0) return {};
  KeepSpansFresh();
  return KeptSpan(moverX, shown);
}

void SwarmShape::SpansAt(const std::vector<float>& movers, int32_t count, std::vector<SwarmSpan>& spans) const {
  spans.clear();
  const size_t shown = std::min(FormationX.size(), static_cast<size_t>(std::max(count, 0)));
  if (shown == 0) {
    spans.resize(movers.size());
    return;
  }
  KeepSpansFresh();
  spans.reserve(movers.size());
  for (float m : movers) spans.push_back(KeptSpan(m, shown));
}

SwarmSpan SwarmShape::WorkOutSpan(float moverX, size_t shown) const {
  SwarmSpan span;
  const float t = (moverX + 1.0f) * 0.5f;
  float s = Curve.Evaluate(t);
  // The negated comparison catches NaN as well as values near zero.
  if (!(std::fabs(s) > 1e-6f) || !std::isfinite(s)) s = 1.0f;  // the navigator leaves arrows put then
  const bool right = t > 0.5f;
  // The extreme is taken over hidden arrows too, so the shift does not depend on how many are
  // shown.
  const float e = right ? *std::max_element(FormationX.begin(), FormationX.end())
                        : *std::min_element(FormationX.begin(), FormationX.end());
  for (size_t i = 0; i < shown; ++i) {
    const float c = FormationX[i];
    // With formation -1, 0, 1, moverX 0.5 and s 1, e is 1 and the shifts are 2.5, 0.5 and 1.5: the
    // arrows stand at 2, 1 and 3, a span of 1 to 3.
    const float shift = 2.0f * (std::fabs(c - 0.25f * e) / s);
    const float x = moverX + (right ? c + shift : c - shift);
    if (span.Empty) {
      span = {false, x, x};
    } else {
      span.Left = std::min(span.Left, x);
      span.Right = std::max(span.Right, x);
    }
  }
  return span;
}

int32_t BossesDownedAt(float percent, const std::vector<float>& formationX, int32_t arrows,
                       const std::vector<EndTarget>& targets, float arrowRadius, int32_t* arrowsLeft) {
  // The lanes are fixed here by the starting count; later strikes lower count but remove no lane.
  const size_t shown = std::min(formationX.size(), static_cast<size_t>(std::max(arrows, 0)));
  const float factor = 30.0f * percent + 1.0f;
  std::vector<size_t> order(targets.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return targets[a].Z < targets[b].Z; });
  int32_t count = arrows;
  int32_t downed = 0;
  for (size_t index : order) {
    const EndTarget& target = targets[index];
    bool struck = false;
    for (size_t i = 0; i < shown && !struck; ++i) {
      struck = std::fabs(factor * formationX[i] - target.X) <= target.HalfWidth + arrowRadius;
    }
    if (!struck) continue;
    // The kill is judged with the count before this strike, so it must come ahead of ApplyStrike.
    if (target.Boss && StrikeKills(count, target.HitPoints)) ++downed;
    count = ApplyStrike(count, target.HitPoints);
  }
  if (arrowsLeft) *arrowsLeft = count;
  return downed;
}

float ChooseSpreadPercent(const std::vector<float>& formationX, int32_t arrows, const std::vector<EndTarget>& targets,
                          float arrowRadius) {
  constexpr int STEPS = 100;
  float best = 0.0f;
  int32_t bestDowned = -1;
  int32_t bestLeft = -1;
  for (int i = 0; i <= STEPS; ++i) {
    const float p = static_cast<float>(i) / static_cast<float>(STEPS);
    int32_t left = 0;
    const int32_t downed = BossesDownedAt(p, formationX, arrows, targets, arrowRadius, &left);
    // Strict comparisons keep the smaller p on a full tie, and the -1 start lets p = 0 in first.
    if (downed > bestDowned || (downed == bestDowned && left > bestLeft)) {
      best = p;
      bestDowned = downed;
      bestLeft = left;
    }
  }
  return best;
}

}  // namespace quiver::sim
