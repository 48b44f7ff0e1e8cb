#pragma once
// Injector: hands each freshly loaded level's Gameplay to the two long-lived objects that follow
// the level flow but do not listen to the loader themselves: the wallet, then the quit handler.
// Lives on a node of "Main"; both fields are set when "Main" is built.
//
// Steps:
//   Awake()   subscribes to OnLevelLoaded of LevelLoader

#include <cstdint>

#include "engine/scene/Component.h"

namespace quiver {

class ApplicationQuitHandler;
class Gameplay;
class LevelLoader;

class Injector : public Component {
 public:
  quiver::LevelLoader* LevelLoader = nullptr;
  quiver::ApplicationQuitHandler* ApplicationQuitHandler = nullptr;

  void Awake() override;

 private:
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
};

}  // namespace quiver
