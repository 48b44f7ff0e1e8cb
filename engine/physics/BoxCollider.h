#pragma once
// BoxCollider: a box of the given full size around a local center, turned and scaled with its node
// (its eight corners go through the node's full world placement).

#include "engine/physics/Collider.h"

namespace quiver {

class BoxCollider : public Collider {
 public:
  Vec3 Center{0.0f};
  Vec3 Size{1.0f};

  [[nodiscard]] ColliderShape WorldShape() const override;
  [[nodiscard]] ColliderParams Params() const override {
    return {Center.x, Center.y, Center.z, Size.x, Size.y, Size.z, 0.0f, 0.0f};
  }
};

}  // namespace quiver
