/*
 * Limits each axis on its own and writes the position back only when a coordinate changed.
 */
#include "engine/drag/LocalPositionClamp.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quiver {
namespace {

float Limit(float value, const AxisLimit& limit) {
  if (!limit.Limited) return value;
  // std::clamp requires lo <= hi, so the ends are ordered first: Min 2 with Max -1 limits to -1 ..
  // 2.
  const float lo = std::min(limit.Min, limit.Max);
  const float hi = std::max(limit.Min, limit.Max);
  return std::clamp(value, lo, hi);
}

}  // namespace

void LocalPositionClamp::Apply() {
  if (!IsActiveAndEnabled()) return;
  Node& node = GetNode();
  const Vec3 p = node.LocalPosition();
  const Vec3 clamped{Limit(p.x, X), Limit(p.y, Y), Limit(p.z, Z)};
  if (clamped != p) node.SetLocalPosition(clamped);
}

}  // namespace quiver
