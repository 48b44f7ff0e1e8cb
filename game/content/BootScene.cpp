/*
 * Fills the boot scene with one node whose ServiceStartup component does the rest.
 */
#include "game/content/BootScene.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/content/ServiceStartup.h"

namespace quiver {

void BuildBootScene(Scene& scene) { scene.CreateNode("ServiceStartup").AddComponent<ServiceStartup>(); }

}  // namespace quiver
