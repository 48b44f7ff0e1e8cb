/*
 * Builds each frame's state in layers: the node's own placement and lens, then the body's position
 * and rotation, then the composer's aim, taken from the already damped position. The result goes
 * back into the node, so a camera whose target has gone starts from its last placement and stays
 * there. _hasPrevious decides whether damping may start from the last state.
 */
#include "engine/camera/VirtualCamera.h"

#include <cstring>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/Damping.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

void VirtualCamera::SetFollow(const Node* target) {
  _follow = target ? target->Ref() : NodeRef{};
  // The next update jumps to the new target's place instead of gliding over from the old one.
  _hasPrevious = false;
}

void VirtualCamera::SetLookAt(const Node* target) {
  _lookAt = target ? target->Ref() : NodeRef{};
  _hasPrevious = false;
}

ThirdPersonFollow& VirtualCamera::AddThirdPersonFollow() {
  _body.emplace();
  _hasPrevious = false;
  return *_body;
}

Composer& VirtualCamera::AddComposer() {
  _aim.emplace();
  _hasPrevious = false;
  return *_aim;
}

CameraState VirtualCamera::State() const { return _hasPrevious ? _state : FromNode(); }

CameraState VirtualCamera::FromNode() const {
  CameraState state;
  state.Position = GetNode().Position();
  state.Rotation = GetNode().Rotation();
  state.FieldOfView = FieldOfView;
  state.NearClip = NearClip;
  state.FarClip = FarClip;
  return state;
}

void VirtualCamera::UpdateState(float deltaSeconds) {
  CameraState next = FromNode();
  const World& world = GetWorld();

  if (const Node* target = _body ? world.Resolve(_follow) : nullptr) {
    const Quat frame = target->Rotation();
    const Vec3 desired = _body->DesiredPosition(target->Position(), frame);
    next.Rotation = frame;
    if (_hasPrevious) {
      // Damp in the target's frame, so "sideways" and "along the track" keep their meaning on curves.
      Vec3 gap = glm::inverse(frame) * (desired - _state.Position);
      // With damping 1 s and a frame of 1/60 s the fraction is about 0.074, so a gap of 2 shrinks
      // by about 0.15; damping 0 gives 1 and closes it whole.
      gap.x *= DampFraction(_body->Damping.x, deltaSeconds);
      gap.y *= DampFraction(_body->Damping.y, deltaSeconds);
      gap.z *= DampFraction(_body->Damping.z, deltaSeconds);
      next.Position = _state.Position + frame * gap;
    } else {
      next.Position = desired;
    }
  }

  if (const Node* target = _aim ? world.Resolve(_lookAt) : nullptr) {
    const Vec3 aimPoint = _aim->AimPoint(target->Position(), target->Rotation());
    const Vec3 toAim = aimPoint - next.Position;
    // An aim point almost at the camera gives no usable direction, so the rotation chosen above
    // stays.
    if (glm::length(toAim) > 1e-4f) {
      const Quat aimed = LookRotation(toAim);
      next.Rotation =
          _hasPrevious ? glm::slerp(_state.Rotation, aimed, DampFraction(_aim->Damping, deltaSeconds)) : aimed;
    }
  }

  _state = next;
  _hasPrevious = true;
  Node& node = GetNode();
  const Node* parent = node.Parent();
  const uint32_t parentStamp = parent ? parent->WorldStamp() : 0;
  const uint64_t structure = world.StructureStamp();
  if (_written.Any && std::memcmp(&_written.Position, &_state.Position, sizeof(Vec3)) == 0 &&
      std::memcmp(&_written.Rotation, &_state.Rotation, sizeof(Quat)) == 0 && _written.Parent == parent &&
      _written.ParentStamp == parentStamp && _written.Structure == structure &&
      _written.Placement == node.PlacementStamp()) {
    return;
  }
  node.SetPositionAndRotation(_state.Position, _state.Rotation);
  // The placement stamp is read after the write, so that next frame this write is not taken for
  // someone else's.
  _written = {true, _state.Position, _state.Rotation, parent, parentStamp, structure, node.PlacementStamp()};
}

void VirtualCamera::OnEnable() {
  _system = &GetWorld().GetSystem<CameraSystem>();
  _activationStamp = _system->Register(*this);
  // The last state may be stale after a pause, so the first update places the camera undamped and
  // writes the node afresh.
  _hasPrevious = false;
  _written = {};
}

void VirtualCamera::OnDisable() {
  if (_system) _system->Unregister(*this);
  _system = nullptr;
}

}  // namespace quiver
