#pragma once
// RoadKill: the remote switch that clears every level's track of its mid-track enemies. It lives
// in "Main". With the remote boolean "RoadKill" (default true) off, after each level load it
// deactivates every enemy the level's GatesNavigator lists (AllEnemies); the level end's bosses
// are not among them and stay.
//
// Level data: LevelLoader (when unset, the object tagged "LevelLoader").
//
// Steps:
//   Awake()      reads the switch, once, straight from the remote store; when off, listens to the
//                loader's level-loaded event
//   OnDestroy()  stops listening

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class RoadKill : public Component {
 public:
  static constexpr const char* RoadKillKey = "RoadKill";

  quiver::LevelLoader* LevelLoader = nullptr;

  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);

  NodeRef _loaderNode;
  SubscriptionId _subscription = 0;
};

}  // namespace quiver
