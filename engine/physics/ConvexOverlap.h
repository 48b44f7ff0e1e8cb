#pragma once
// Whether two convex point hulls come within a distance of each other: the narrow phase of the
// physics step. Every shape is a hull rounded by a radius (see ColliderShape), and a shape swept
// along its motion is the hull of its points at both ends, so one test serves every pair of shapes,
// still or moving.
//
// The test walks the hulls' difference toward the origin (the usual convex-distance iteration on
// simplices of up to four points), stopping as soon as the answer is certain either way.

#include "engine/core/Math.h"

namespace quiver {

struct PointHull {
  const Vec3* Points = nullptr;
  int Count = 0;
};

// True when the distance between the hulls is at most `distance` (touching or overlapping counts).
[[nodiscard]] bool HullsWithin(PointHull a, PointHull b, float distance);

}  // namespace quiver
