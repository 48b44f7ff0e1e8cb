/*
 * Copies the remote camera settings for a level into the tagged follow camera whenever the loader
 * reports that level loaded. The loader pointer must be set before Awake, which subscribes through
 * it.
 */
#include "game/core/CameraParameterSetter.h"

#include <cassert>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/LevelLoader.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

void CameraParameterSetter::Awake() {
  assert(LevelLoader && "CameraParameterSetter needs its LevelLoader set in Main");
  LevelLoader->OnLevelLoaded.Subscribe(this, &CameraParameterSetter::HandleLevelLoaded);
}

void CameraParameterSetter::HandleLevelLoaded(int32_t rawLevel, Gameplay& /*gameplay*/) {
  // Looked up anew on each load, because the camera belongs to the level's scene and no pointer to
  // it is kept.
  Node* node = GetWorld().FindWithTag(FOLLOW_CAMERA_TAG);
  if (!node) return;
  VirtualCamera* camera = node->GetComponent<VirtualCamera>();
  if (!camera) return;
  ThirdPersonFollow* body = camera->GetThirdPersonFollow();
  Composer* composer = camera->GetComposer();
  const FollowerCameraSettings& settings = RemoteConfigAPI::ArrowFollowerCameraSettings(rawLevel);
  // A rig left out of the level is a level mistake: place what is there and say what is missing.
  if (!body || !composer) {
    // With both parts missing, the message names the body.
    Log::Warning("CameraParameterSetter: the camera \"", node->Name(), "\" tagged \"", FOLLOW_CAMERA_TAG, "\" has no ",
                 !body ? "third-person follow body" : "composer", "; give its VirtualCamera one in the level");
  }
  // Each part is applied on its own, so a camera with just one of them still gets that part's
  // settings.
  if (body) {
    body->ShoulderOffset = settings.ShoulderOffset;
    body->CameraDistance = settings.CameraDistance;
  }
  if (composer) composer->TrackedObjectOffset = settings.TrackerOffset;
}

}  // namespace quiver
