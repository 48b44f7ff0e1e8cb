/*
 * Runs the virtual cameras before the brains, so a brain works from states already computed for
 * this frame. Components add and remove themselves through Register and Unregister; the lists hold
 * plain pointers, so a component must unregister before it is destroyed.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"

namespace quiver {

void CameraSystem::AfterLateUpdate() {
  const float dt = GetWorld().GetTime().DeltaTime;
  // Snapshots: nothing here should change the lists, but a careless handler must not break the walk.
  _cameraWalk.assign(_cameras.begin(), _cameras.end());
  for (VirtualCamera* camera : _cameraWalk) {
    // A camera unregistered earlier in this walk is skipped without being dereferenced; one
    // registered during it waits for the next frame.
    if (std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end()) camera->UpdateState(dt);
  }
  _brainWalk.assign(_brains.begin(), _brains.end());
  for (CameraBrain* brain : _brainWalk) {
    if (std::find(_brains.begin(), _brains.end(), brain) != _brains.end()) brain->UpdateBrain(dt);
  }
}

VirtualCamera* CameraSystem::HighestPriority() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : _cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    // With priorities 10, 20, 20 and stamps 5, 3, 4, the camera with stamp 4 wins.
    if (!best || camera->Priority() > best->Priority() ||
        (camera->Priority() == best->Priority() && camera->ActivationStamp() > best->ActivationStamp())) {
      best = camera;
    }
  }
  return best;
}

CameraState CameraSystem::Shown() const {
  if (!_brains.empty()) return _brains.front()->State();
  const VirtualCamera* camera = HighestPriority();
  return camera ? camera->State() : CameraState{};
}

uint64_t CameraSystem::Register(VirtualCamera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
  // Registering again keeps the place in the list but gives a newer stamp, which wins ties.
  return _nextStamp++;
}

void CameraSystem::Unregister(VirtualCamera& camera) {
  std::erase(_cameras, &camera);
  // Brains keep plain pointers to cameras, so they must drop this one now.
  for (CameraBrain* brain : _brains) brain->Forget(camera);
}

void CameraSystem::Register(CameraBrain& brain) {
  if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}

void CameraSystem::Unregister(CameraBrain& brain) { std::erase(_brains, &brain); }

}  // namespace quiver
