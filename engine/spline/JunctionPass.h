#pragma once
// One junction a follower rode through: the junction and the control point index at which the
// follower's spline joins it. A follower reports a list of these, in the order it passed them.

namespace quiver {

class SplineJunction;

struct JunctionPass {
  SplineJunction* Junction = nullptr;
  int PointIndex = 0;
};

}  // namespace quiver
