#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quiver {

ColliderShape CapsuleCollider::WorldShape() const {
  const Mat4& m = GetNode().LocalToWorld();
  const int axis = static_cast<int>(Axis);
  const Vec3 axisWorld = Vec3(m[axis]);
  const float axisScale = glm::length(axisWorld);
  const float sideScale = std::max(glm::length(Vec3(m[(axis + 1) % 3])), glm::length(Vec3(m[(axis + 2) % 3])));

  ColliderShape shape;
  // m * (Center, 1) as the maths library forms it (the same sums in the same order), inline.
  shape.Center = Vec3((m[0] * Center.x + m[1] * Center.y) + (m[2] * Center.z + m[3] * 1.0f));
  shape.Radius = std::max(Radius, 0.0f) * sideScale;
  const float half = std::max(std::max(Height, 0.0f) * 0.5f * axisScale - shape.Radius, 0.0f);
  const Vec3 along = axisScale > 0.0f ? axisWorld * (half / axisScale) : Vec3(0.0f);
  shape.Points[0] = shape.Center - along;
  shape.Points[1] = shape.Center + along;
  shape.Count = 2;
  return shape;
}

}  // namespace quiver
