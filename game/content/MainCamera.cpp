/*
 * Assembles a tagged node around a CameraBrain; each call adds another, as nothing here checks for
 * one.
 */
#include "game/content/MainCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Node.h"

namespace quiver {

Node& BuildMainCamera(Scene& scene) {
  Node& node = scene.CreateNode(MAIN_CAMERA_NAME);
  node.SetTag(MAIN_CAMERA_TAG);
  node.AddComponent<CameraBrain>();
  return node;
}

}  // namespace quiver
