#pragma once
// ServiceStartup: the analytics service's start-up, the one component of the boot scene
// "sorvane_scene" (build index 0), where the application always starts. It starts the service
// (the remote configuration is read from the World's store from now on) and hands over to "Main"
// (build index 1), replacing the boot scene.
//
// Steps:
//   Start()   attaches RemoteConfigAPI to the World's remote store, logs "Analytics service
//             started", then loads build index 1 in single mode

#include "engine/scene/Component.h"

namespace quiver {

class ServiceStartup : public Component {
 public:
  static constexpr int MAIN_BUILD_INDEX = 1;
  void Start() override;
};

}  // namespace quiver
