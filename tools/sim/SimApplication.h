#pragma once
// The game as the headless host runs it for quiver-sim: Boot installs the game with the runner's
// options; Camera is what the real camera shows (the camera brain when "Main" has one, else the
// shown level camera), so a screenshot sees the level as a player would.

#include "game/content/InstallGame.h"
#include "host/Application.h"

namespace quiver::sim {

class SimApplication : public Application {
 public:
  explicit SimApplication(GameOptions options) : _options(std::move(options)) {}

  void Boot(World& world, HostServices& services) override;
  void AttachRenderer(Renderer& renderer) override;
  [[nodiscard]] CameraState Camera(World& world) override;

 private:
  GameOptions _options;
};

}  // namespace quiver::sim
