#pragma once
// ArrowSpreadData: the steering curve, shared by the levels that steer alike. The navigator
// evaluates Curve at the mover's place across the track (0 far left, 1 far right) and divides the
// arrows' spread by the result, so the curve must stay away from 0 between 0 and 1.

#include "game/run/KeyframeCurve.h"

namespace quiver {

struct ArrowSpreadData {
  KeyframeCurve Curve;
};

}  // namespace quiver
