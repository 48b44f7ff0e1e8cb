/*
 * Holds a group's raw opacity to 0..1.
 */
#include "engine/ui/FadeGroup.h"

#include <algorithm>
#include <cmath>

namespace quiver {

float FadeGroup::EffectiveAlpha() const {
  // std::clamp would hand a NaN back unchanged.
  if (std::isnan(Alpha)) return 0.0f;
  return std::clamp(Alpha, 0.0f, 1.0f);
}

}  // namespace quiver
