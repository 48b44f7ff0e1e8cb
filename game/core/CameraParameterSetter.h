#pragma once
// CameraParameterSetter: places the camera that follows the swarm from the remote camera settings,
// each time a level has loaded. The follow camera is the node tagged "ArrowFollowerCamera" in a
// loaded scene, with a VirtualCamera whose body is a third-person follow and whose aim a composer.
// A level without that camera is left as it is, silently.
//
// Steps:
//   Awake()   subscribes to OnLevelLoaded of LevelLoader (set when "Main" is built)

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/base/SceneTags.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class CameraParameterSetter : public Component {
 public:
  static constexpr const char* FOLLOW_CAMERA_TAG = Tags::ARROW_FOLLOWER_CAMERA;

  quiver::LevelLoader* LevelLoader = nullptr;

  void Awake() override;

  // Applies the settings for rawLevel to the follow camera, if the loaded scenes have one.
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
};

}  // namespace quiver
