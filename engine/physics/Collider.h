#pragma once
// Collider: a collision shape on a node (CapsuleCollider, BoxCollider, SphereCollider derive from
// it). Shapes never push each other; they exist so that trigger volumes can notice what passes
// through them. Two kinds:
//
//   IsTrigger = true    a trigger volume (a gate, an enemy, a finish line, a platform). It reports
//                       the plain shapes that enter, stay in and leave it (see Physics.h).
//   IsTrigger = false   a plain shape (an arrow's capsule). Trigger volumes notice it.
//
// Two triggers never notice each other, nor do two plain shapes, nor two shapes on the same node.
// A shape takes part only while it is enabled and its node is active in hierarchy.
//
// Placement: the shape's own numbers (center, size, radius...) are in its node's local space; the
// node's full world placement (position, rotation, scale of it and its parents) is applied.
//
//   auto& capsule = arrow.AddComponent<CapsuleCollider>();
//   capsule.Radius = 0.08f; capsule.Height = 0.9f; capsule.Axis = CapsuleAxis::Z;
//   auto& gate = door.AddComponent<BoxCollider>();
//   gate.Size = {2.0f, 3.0f, 0.2f}; gate.IsTrigger = true;

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class Physics;

// A shape in world space as the physics step tests it: the convex hull of a few points, rounded
// by a radius (a sphere is one point, a capsule two, a box eight corners with radius 0).
struct ColliderShape {
  std::array<Vec3, 8> Points{};
  int Count = 0;
  float Radius = 0.0f;
  Vec3 Center{0.0f};  // the point whose motion between steps is swept
  Vec3 HalfSegment{0.0f};  // a capsule's, from Center to Points[1]

  // Inline: the physics step takes the bounds of every moved shape each step.
  void Bounds(Vec3& min, Vec3& max) const {
    min = max = Count > 0 ? Points[0] : Center;
    for (int i = 1; i < Count; ++i) {
      min = glm::min(min, Points[static_cast<size_t>(i)]);
      max = glm::max(max, Points[static_cast<size_t>(i)]);
    }
    min -= Vec3(Radius);
    max += Vec3(Radius);
  }
};

// A shape's own numbers (center, size, radius, ...), compared bit for bit: with the same numbers and
// the same world placement, WorldShape() gives the same shape.
using ColliderParams = std::array<float, 8>;

class Collider : public Component {
 public:
  QUIVER_LOOKUP_BASE(Collider, Component)

  bool IsTrigger = false;

  // Whether the shape takes part in the physics step now: enabled, node active in hierarchy and
  // not being destroyed.
  [[nodiscard]] bool TakesPart() const;
  // The shape in world space, from its node's current placement.
  [[nodiscard]] virtual ColliderShape WorldShape() const = 0;
  // The world shape made with a sibling's help: `like` came from WorldShape() of a shape of the same
  // class with the same own numbers, on a node whose world placement turns and scales exactly as
  // this one's does (the same first three columns), all bit for bit, as the arrows of one swarm
  // are. Gives exactly what WorldShape() gives; a shape with no quicker way makes it afresh. (A
  // class that changes WorldShape() changes this with it.)
  // `placement` is its node's LocalToWorld(), which the caller has at hand.
  virtual void WorldShapeLike(const ColliderShape& like, const Mat4& placement, ColliderShape& shape) const {
    static_cast<void>(like);
    static_cast<void>(placement);
    shape = WorldShape();
  }
  // Every number of its own that WorldShape() reads.
  [[nodiscard]] virtual ColliderParams Params() const = 0;

  // -- steps: a shape joins the physics step when it first wakes and leaves when destroyed --
  void Awake() final;
  void OnDestroy() final;

 private:
  friend class Physics;
  uint32_t _slot = 0;  // place in the physics registry; 0: not registered
};

}  // namespace quiver
