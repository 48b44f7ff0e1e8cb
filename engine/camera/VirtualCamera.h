#pragma once
// VirtualCamera: one camera shot the real camera can show. Several sit in a level (the run's follow
// camera, the wide and close-up views of the standard end, the bonus run's camera); the CameraBrain
// on the real camera shows the active one of highest priority and blends between them.
//
// Each frame, after every LateUpdate, the CameraSystem computes each active virtual camera's state:
//   position  the ThirdPersonFollow body's place behind the follow target, if it has that body and
//             the target exists; otherwise its own node's world position
//   rotation  the Composer's aim at the look-at target, if it has a composer and the target exists;
//             otherwise the follow target's rotation with a body, or its own node's rotation
// and moves its own node there, so a camera without body or aim is simply placed by its node.
//
//   auto& cam = node.AddComponent<VirtualCamera>();
//   cam.SetPriority(10);
//   cam.SetFollow(holder); cam.SetLookAt(holder);
//   cam.AddThirdPersonFollow().ShoulderOffset = {0, 4.08f, -0.14f};
//   cam.AddComposer().TrackedObjectOffset = {0, 1, 7};
//
// Targets are held weakly: a destroyed target leaves the camera where it last was.

#include <cstdint>
#include <optional>

#include "engine/camera/CameraState.h"
#include "engine/camera/Composer.h"
#include "engine/camera/ThirdPersonFollow.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class CameraSystem;

class VirtualCamera : public Component {
 public:
  // -- lens --
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClip = 0.3f;
  float FarClip = 1000.0f;

  // -- choice --
  // The active virtual camera of highest priority is shown; among equals, the one activated last.
  [[nodiscard]] int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  // Grows each time a virtual camera becomes active and enabled; the latest wins a priority tie.
  [[nodiscard]] uint64_t ActivationStamp() const { return _activationStamp; }

  // -- targets (weak) --
  void SetFollow(const Node* target);
  void SetLookAt(const Node* target);
  [[nodiscard]] NodeRef Follow() const { return _follow; }
  [[nodiscard]] NodeRef LookAt() const { return _lookAt; }

  // -- rigs: a camera has at most one of each; Add replaces the old settings with defaults --
  ThirdPersonFollow& AddThirdPersonFollow();
  [[nodiscard]] ThirdPersonFollow* GetThirdPersonFollow() { return _body ? &*_body : nullptr; }
  void RemoveThirdPersonFollow() { _body.reset(); }
  Composer& AddComposer();
  [[nodiscard]] Composer* GetComposer() { return _aim ? &*_aim : nullptr; }
  void RemoveComposer() { _aim.reset(); }

  // -- result --
  // The state computed at the end of the last frame (its node's placement before the first one).
  [[nodiscard]] CameraState State() const;
  // The next update places the camera exactly, without damping (after a target teleports).
  void SnapNextUpdate() { _hasPrevious = false; }
  // Computes this frame's state and moves the node there. Called by the CameraSystem.
  void UpdateState(float deltaSeconds);

  // -- steps --
  void OnEnable() override;
  void OnDisable() override;

 private:
  [[nodiscard]] CameraState FromNode() const;

  int _priority = 10;
  uint64_t _activationStamp = 0;
  NodeRef _follow;
  NodeRef _lookAt;
  std::optional<ThirdPersonFollow> _body;
  std::optional<Composer> _aim;
  CameraState _state;
  bool _hasPrevious = false;  // _state holds last frame's result, so damping may apply
  // What the last write of _state into the node was made from, and the node's placement after it:
  // the same place and turn again, under a parent placed as it was, over a placement nobody else
  // wrote since, would write the same bits; a camera standing still writes nothing.
  struct Written {
    bool Any = false;
    Vec3 Position{0.0f};
    Quat Rotation = QuatIdentity();
    const Node* Parent = nullptr;
    uint32_t ParentStamp = 0;
    uint64_t Structure = 0;
    uint32_t Placement = 0;
  };
  Written _written;
  CameraSystem* _system = nullptr;
};

}  // namespace quiver
