#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

bool Collider::TakesPart() const { return IsActiveAndEnabled() && !GetNode().IsDestroying(); }

void Collider::Awake() { GetWorld().GetSystem<Physics>().Register(*this); }

void Collider::OnDestroy() {
  // The physics system may already be gone only if the world is being torn down after it,
  // which the world never does (systems outlive nodes); look it up without creating it.
  if (Physics* physics = GetWorld().FindSystem<Physics>()) physics->Unregister(*this);
}

}  // namespace quiver
