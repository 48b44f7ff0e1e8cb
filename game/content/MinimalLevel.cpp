/*
 * Builds a level out of two nodes, the Gameplay object first, because the virtual camera made
 * after it takes that node as both its follow and its look-at target.
 */
#include "game/content/MinimalLevel.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/CameraParameterSetter.h"
#include "game/core/Gameplay.h"

namespace quiver {

// The level number is ignored: each level gets the same two nodes.
void BuildMinimalLevel(Scene& scene, int32_t /*level*/) {
  Node& gameplayNode = scene.CreateNode(GAMEPLAY_TAG);
  gameplayNode.SetTag(GAMEPLAY_TAG);
  gameplayNode.AddComponent<Gameplay>();

  Node& cameraNode = scene.CreateNode(CameraParameterSetter::FOLLOW_CAMERA_TAG);
  cameraNode.SetTag(CameraParameterSetter::FOLLOW_CAMERA_TAG);
  VirtualCamera& camera = cameraNode.AddComponent<VirtualCamera>();
  camera.SetFollow(&gameplayNode);
  camera.SetLookAt(&gameplayNode);
  camera.AddThirdPersonFollow();
  camera.AddComposer();
}

}  // namespace quiver
