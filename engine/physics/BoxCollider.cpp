/*
 * Builds a box's world shape as the hull of its eight transformed corners, leaving Radius at 0.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Node.h"

namespace quiver {

ColliderShape BoxCollider::WorldShape() const {
  const Mat4& m = GetNode().LocalToWorld();
  const Vec3 half = glm::abs(Size) * 0.5f;
  ColliderShape shape;
  shape.Center = Vec3(m * Vec4(Center, 1.0f));
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick the signs: i = 5 gives +x, -y, +z.
    const Vec3 corner =
        Center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    shape.Points[static_cast<size_t>(i)] = Vec3(m * Vec4(corner, 1.0f));
  }
  shape.Count = 8;
  return shape;
}

}  // namespace quiver
