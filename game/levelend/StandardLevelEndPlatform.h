#pragma once
// StandardLevelEndPlatform: marks the root object of the standard end's rig (the platform behind
// the finish line, its enemies and bosses, the spreader and the thrower, the wide and close-up
// cameras). The level keeps that object inactive; Gameplay activates it when the level ends with
// the spread and throw.

#include "engine/scene/Component.h"

namespace quiver {

class StandardLevelEndPlatform : public Component {};

}  // namespace quiver
