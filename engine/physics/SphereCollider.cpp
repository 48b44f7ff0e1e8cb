/*
 * Turns the local sphere into a world-space shape whose only point is its center; a negative
 * radius counts as zero.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quiver {

ColliderShape SphereCollider::WorldShape() const {
  const Mat4& m = GetNode().LocalToWorld();
  // The column lengths are the axis scales: with scales 1, 2 and 3, a radius of 0.5 becomes 1.5.
  const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
  ColliderShape shape;
  shape.Center = Vec3(m * Vec4(Center, 1.0f));
  shape.Radius = std::max(Radius, 0.0f) * scale;
  shape.Points[0] = shape.Center;
  shape.Count = 1;
  return shape;
}

}  // namespace quiver
