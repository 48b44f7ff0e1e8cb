/*
 * Hands the World its fixed target of 60 frames per second.
 */
#include "game/core/FrameRateSetter.h"

#include "engine/scene/World.h"

namespace quiver {

void FrameRateSetter::Start() { GetWorld().SetTargetFrameRate(TARGET_FRAME_RATE); }

}  // namespace quiver
