/*
 * Connects the headless host's hooks to the game: Boot installs it with the runner's options,
 * AttachRenderer adds its passes, and Camera asks CameraSystem.
 */
#include "tools/sim/SimApplication.h"

#include "engine/camera/CameraSystem.h"
#include "render/GamePasses.h"
#include "engine/scene/World.h"

namespace quiver::sim {

void SimApplication::Boot(World& world, HostServices& /*services*/) { InstallGame(world, _options); }

void SimApplication::AttachRenderer(Renderer& renderer) { InstallGamePasses(renderer); }

CameraState SimApplication::Camera(World& world) { return world.GetSystem<CameraSystem>().Shown(); }

}  // namespace quiver::sim
