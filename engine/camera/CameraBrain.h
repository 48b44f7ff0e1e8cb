#pragma once
// CameraBrain: sits on the real camera's node. Each frame, after every LateUpdate and after every
// virtual camera has been updated, it picks the active, enabled VirtualCamera of highest priority
// (ties: the one activated most recently), shows it, and writes the result to its own node.
//
// When the shown camera changes it blends over DefaultBlendTime seconds of game time with an
// ease-in-out curve. The blend starts from the outgoing camera's live state, so a moving follow
// camera keeps moving while it fades out; if a blend is interrupted by another change, the new
// blend starts from the picture on screen at that moment. The very first camera is cut to.
//
// With no virtual camera at all, the brain keeps its node where it stands and reports that.
//
// The renderer reads State(): position, orientation, field of view and clip planes.

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"

namespace quiver {

class CameraSystem;
class VirtualCamera;

class CameraBrain : public Component {
 public:
  float DefaultBlendTime = 1.0f;  // seconds; 0 cuts at once
  float FieldOfView = 60.0f;      // used while no virtual camera is shown

  [[nodiscard]] CameraState State() const { return _state; }
  // The camera shown (or being blended to); nullptr when none is active.
  [[nodiscard]] VirtualCamera* ActiveCamera() const;
  [[nodiscard]] bool IsBlending() const { return _blending; }

  // Picks, blends and places the real camera. Called by the CameraSystem.
  void UpdateBrain(float deltaSeconds);

  // -- steps --
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeginShot(VirtualCamera* next);

  CameraSystem* _system = nullptr;
  VirtualCamera* _active = nullptr;     // valid while registered: the system tells us when it goes
  VirtualCamera* _blendFrom = nullptr;  // live outgoing camera, or nullptr: use _fromState
  CameraState _fromState;
  CameraState _state;
  float _blendElapsed = 0.0f;
  float _blendDuration = 0.0f;
  bool _blending = false;
  bool _shownAny = false;

  friend class CameraSystem;
  void Forget(const VirtualCamera& camera);  // the camera left the system
};

}  // namespace quiver
