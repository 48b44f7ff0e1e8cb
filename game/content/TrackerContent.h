#pragma once
// The analytics tracker's place in "Main": its own node "Tracker", listening to the level loader
// and, when the upgrades are in the scene, to the upgrade logic.
//
//   AddTracker(scene, loader, &upgrades);   // or nullptr when "Main" has no upgrades

namespace quiver {

class IdleIncrementMediator;
class LevelLoader;
class Scene;
class Tracker;

inline constexpr const char* TRACKER_NODE_NAME = "Tracker";

// Adds the node "Tracker" with its Tracker to the scene. upgrades may be null: no upgrade events.
Tracker& AddTracker(Scene& scene, LevelLoader& loader, IdleIncrementMediator* upgrades);

}  // namespace quiver
