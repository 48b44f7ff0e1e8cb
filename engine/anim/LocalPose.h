#pragma once
// A node's local placement, as an animation's rest pose.

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace quiver {

struct LocalPose {
  Vec3 Position{0.0f};
  Quat Rotation = QuatIdentity();
  Vec3 Scale{1.0f};

  [[nodiscard]] static LocalPose Of(const Node& node) {
    return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
  }
  void ApplyTo(Node& node) const {
    node.SetLocalPosition(Position);
    node.SetLocalRotation(Rotation);
    node.SetLocalScale(Scale);
  }
};

}  // namespace quiver
