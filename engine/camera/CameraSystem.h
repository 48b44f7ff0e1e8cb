#pragma once
// CameraSystem: the camera step of the frame. In AfterLateUpdate, when every target has its final
// placement for the frame, it updates every active virtual camera (in activation order), then every
// camera brain. Virtual cameras and brains register themselves while active and enabled.

#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/scene/WorldSystem.h"

namespace quiver {

class CameraBrain;
class VirtualCamera;

class CameraSystem : public WorldSystem {
 public:
  explicit CameraSystem(World& world) : WorldSystem(world) {}

  void AfterLateUpdate() override;

  // The active virtual camera a brain should show: highest priority, ties to the latest activated.
  [[nodiscard]] VirtualCamera* HighestPriority() const;
  [[nodiscard]] const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }
  // What the screen shows: the first live brain's picture; before any brain is live (the first
  // frames of a start-up), the camera a brain would pick; with no camera at all, the default.
  [[nodiscard]] CameraState Shown() const;

  // -- registration, by the components themselves --
  uint64_t Register(VirtualCamera& camera);  // returns its activation stamp
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);

 private:
  std::vector<VirtualCamera*> _cameras;  // activation order
  std::vector<CameraBrain*> _brains;
  std::vector<VirtualCamera*> _cameraWalk;  // the snapshots below, kept so a frame allocates nothing
  std::vector<CameraBrain*> _brainWalk;
  uint64_t _nextStamp = 1;
};

}  // namespace quiver
