#pragma once
// CapsuleCollider: a capsule (a segment rounded by a radius) along one local axis of its node.
// Height is the full length, caps included; a height below twice the radius gives a sphere.
// Under scale, the height follows the scale along the axis and the radius the larger of the other two.

#include "engine/physics/Collider.h"

namespace quiver {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  Vec3 Center{0.0f};
  float Radius = 0.5f;
  float Height = 2.0f;
  CapsuleAxis Axis = CapsuleAxis::Y;

  [[nodiscard]] ColliderShape WorldShape() const override;
  void WorldShapeLike(const ColliderShape& like, const Mat4& placement, ColliderShape& shape) const override;
  [[nodiscard]] ColliderParams Params() const override {
    return {Center.x, Center.y, Center.z, Radius, Height, static_cast<float>(Axis), 0.0f, 0.0f};
  }
};

}  // namespace quiver
