#pragma once
// SphereCollider: a sphere around a local center. Under scale, the radius follows the largest
// scale of its node's three axes.

#include "engine/physics/Collider.h"

namespace quiver {

class SphereCollider : public Collider {
 public:
  Vec3 Center{0.0f};
  float Radius = 0.5f;

  [[nodiscard]] ColliderShape WorldShape() const override;
  [[nodiscard]] ColliderParams Params() const override {
    return {Center.x, Center.y, Center.z, Radius, 0.0f, 0.0f, 0.0f, 0.0f};
  }
};

}  // namespace quiver
