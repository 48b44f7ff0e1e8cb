#include "game/content/TrackerContent.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Tracker.h"

namespace quiver {

Tracker& AddTracker(Scene& scene, LevelLoader& loader, IdleIncrementMediator* upgrades) {
  Node& node = scene.CreateNode(TRACKER_NODE_NAME);
  // Awake subscribes with the fields, and a component added to a running scene wakes at once: the
  // node stays inactive until they are set.
  node.SetActive(false);
  Tracker& tracker = node.AddComponent<Tracker>();
  tracker.LevelLoader = &loader;
  tracker.IdleIncrementMediator = upgrades;
  node.SetActive(true);
  return tracker;
}

}  // namespace quiver
