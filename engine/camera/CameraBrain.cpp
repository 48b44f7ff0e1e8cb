/*
 * Moves its node to the view of the highest-priority virtual camera, blending when that camera
 * changes. UpdateBrain asks the CameraSystem for the best camera, BeginShot sets up the cut or
 * blend, and the result goes into _state, from which the next blend starts. Cameras are held as
 * raw pointers, so Forget has to be called while a departing camera is still alive.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

namespace {

// Starts and ends with no speed, so the blend has no jerk: 0.25 gives 0.156 and 0.5 gives 0.5.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

CameraState Mix(const CameraState& from, const CameraState& to, float t) {
  CameraState mixed;
  mixed.Position = glm::mix(from.Position, to.Position, t);
  mixed.Rotation = glm::normalize(glm::slerp(from.Rotation, to.Rotation, t));
  mixed.FieldOfView = glm::mix(from.FieldOfView, to.FieldOfView, t);
  mixed.NearClip = glm::mix(from.NearClip, to.NearClip, t);
  mixed.FarClip = glm::mix(from.FarClip, to.FarClip, t);
  return mixed;
}

}  // namespace

VirtualCamera* CameraBrain::ActiveCamera() const { return _active; }

void CameraBrain::OnEnable() {
  _system = &GetWorld().GetSystem<CameraSystem>();
  _system->Register(*this);
  _state.Position = GetNode().Position();
  _state.Rotation = GetNode().Rotation();
  _state.FieldOfView = FieldOfView;
}

void CameraBrain::OnDisable() {
  if (_system) _system->Unregister(*this);
  _system = nullptr;
  // _shownAny is left alone, so after enabling again the first shot can blend from the node's
  // pose.
  _active = nullptr;
  _blendFrom = nullptr;
  _blending = false;
}

void CameraBrain::Forget(const VirtualCamera& camera) {
  // A vanished outgoing camera freezes the blend's start where it was last seen.
  if (_blendFrom == &camera) {
    _fromState = camera.State();
    _blendFrom = nullptr;
  }
  if (_active == &camera) _active = nullptr;  // the next pick blends from the picture on screen
}

void CameraBrain::BeginShot(VirtualCamera* next) {
  if (!next) {
    // Nothing to show: the real camera stays where the last shot left it.
    _active = nullptr;
    _blendFrom = nullptr;
    _blending = false;
    return;
  }
  // The first shot cuts, as there is no earlier shot to blend from.
  if (!_shownAny || DefaultBlendTime <= 0.0f) {
    _blending = false;
  } else {
    _blendFrom = _blending ? nullptr : _active;  // interrupting a blend starts from the screen
    _fromState = _state;
    _blendElapsed = 0.0f;
    _blendDuration = DefaultBlendTime;
    _blending = true;
  }
  _active = next;
  _shownAny = true;
}

void CameraBrain::UpdateBrain(float deltaSeconds) {
  VirtualCamera* best = _system ? _system->HighestPriority() : nullptr;
  if (best != _active) {
    BeginShot(best);
  } else if (_blending) {
    // The frame that begins a shot adds no time, so a blend's first frame still shows its start.
    _blendElapsed += std::max(deltaSeconds, 0.0f);
  }

  Node& node = GetNode();
  if (!_active) {
    // Following the node here lets the next blend start from wherever it has been moved.
    _state.Position = node.Position();
    _state.Rotation = node.Rotation();
    _state.FieldOfView = FieldOfView;
    return;
  }

  const CameraState target = _active->State();
  if (_blending) {
    // An outgoing camera that still moves is followed live; otherwise the frozen start is used.
    if (_blendFrom) _fromState = _blendFrom->State();
    // BeginShot starts a blend just when the time is above 0, so this never divides by zero.
    const float t = std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
    _state = Mix(_fromState, target, EaseInOut(t));
    if (t >= 1.0f) {
      _blending = false;
      _blendFrom = nullptr;
    }
  } else {
    _state = target;
  }
  node.SetPositionAndRotation(_state.Position, _state.Rotation);
}

}  // namespace quiver
