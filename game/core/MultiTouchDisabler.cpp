/*
 * Turns multi-touch off once at Awake, through the World's Input system.
 */
#include "game/core/MultiTouchDisabler.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace quiver {

void MultiTouchDisabler::Awake() { GetWorld().GetSystem<Input>().SetMultiTouchEnabled(false); }

}  // namespace quiver
