#pragma once
// WallShieldArrowResponse: the shield kind's marker. It has no behaviour of its own: a shield is
// struck like any enemy through its EnemyHealth (one hit point, pays nothing but its bonus). The
// fields are level data kept for the shield's look.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace quiver {

class ArrowSpawner;

class WallShieldArrowResponse : public Component {
 public:
  quiver::ArrowSpawner* arrowSpawner = nullptr;
  Template arrowToSpawn;
  int32_t hitCalls = 0;
};

}  // namespace quiver
