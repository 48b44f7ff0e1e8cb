#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quiver {
namespace {

// m * (center, 1) as the maths library forms it (the same sums in the same order), inline.
Vec3 Placed(const Mat4& m, Vec3 center) {
  return Vec3((m[0] * center.x + m[1] * center.y) + (m[2] * center.z + m[3] * 1.0f));
}

}  // namespace

ColliderShape CapsuleCollider::WorldShape() const {
  const Mat4& m = GetNode().LocalToWorld();
  const int axis = static_cast<int>(Axis);
  const Vec3 axisWorld = Vec3(m[axis]);
  const float axisScale = glm::length(axisWorld);
  const float sideScale = std::max(glm::length(Vec3(m[(axis + 1) % 3])), glm::length(Vec3(m[(axis + 2) % 3])));

  ColliderShape shape;
  shape.Center = Placed(m, Center);
  shape.Radius = std::max(Radius, 0.0f) * sideScale;
  const float half = std::max(std::max(Height, 0.0f) * 0.5f * axisScale - shape.Radius, 0.0f);
  const Vec3 along = axisScale > 0.0f ? axisWorld * (half / axisScale) : Vec3(0.0f);
  shape.HalfSegment = along;
  shape.Points[0] = shape.Center - along;
  shape.Points[1] = shape.Center + along;
  shape.Count = 2;
  return shape;
}

void CapsuleCollider::WorldShapeLike(const ColliderShape& like, const Mat4& placement, ColliderShape& shape) const {
  // The radius and the half segment come from the turning and scaling columns and the own numbers
  // alone; only the centre differs. (Points past Count are never read.)
  shape.Count = 2;
  shape.Radius = like.Radius;
  shape.HalfSegment = like.HalfSegment;
  shape.Center = Placed(placement, Center);
  shape.Points[0] = shape.Center - like.HalfSegment;
  shape.Points[1] = shape.Center + like.HalfSegment;
}

}  // namespace quiver
