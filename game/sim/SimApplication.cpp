#include "game/sim/SimApplication.h"

#include "engine/camera/CameraBrain.h"
#include "render/GamePasses.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"

namespace quiver::sim {

void SimApplication::Boot(World& world, HostServices& /*services*/) { InstallGame(world, _options); }

void SimApplication::AttachRenderer(Renderer& renderer) { InstallGamePasses(renderer); }

CameraState SimApplication::Camera(World& world) {
  if (const CameraBrain* brain = world.FindObjectOfType<CameraBrain>()) return brain->State();
  // No brain yet: the live virtual camera of highest priority, as the brain would pick it.
  const VirtualCamera* shown = nullptr;
  for (const VirtualCamera* camera : world.FindObjectsOfType<VirtualCamera>()) {
    if (camera->IsActiveAndEnabled() && (!shown || camera->Priority() > shown->Priority())) shown = camera;
  }
  return shown ? shown->State() : CameraState{};
}

}  // namespace quiver::sim
