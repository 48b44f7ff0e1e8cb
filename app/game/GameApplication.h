#pragma once
// The real game as an Application for every host: Boot installs the game (the boot scene, then
// "Main", then the authored levels from their files), the renderer gets the world labels, the
// particles and the interface drawn after the world, and the picture is what the camera brain on
// "Main Camera" shows.
//
//   GameApplication app(GameOptions{.Arguments = args, .DataDir = DataDir(), .PreferencesPath = ...});
//   RunDesktop(app, desktopOptions);
//
// Hosts that show the game's state to the outside (the web page, smoke tests) read the few values
// below after each frame.

#include <cstdint>

#include "game/content/InstallGame.h"
#include "host/Application.h"

namespace quiver {

class GameApplication : public Application {
 public:
  // options.Levels empty: the authored levels (BuildAuthoredLevel).
  explicit GameApplication(GameOptions options = {});

  void Boot(World& world, HostServices& services) override;
  void AttachRenderer(Renderer& renderer) override;
  void AfterFrame(World& world) override;
  [[nodiscard]] CameraState Camera(World& world) override;

  // A press that travels this far (pixels) is counted as a drag.
  static constexpr float DRAG_PIXELS = 20.0f;

  // -- what the game shows, after the last frame --
  // The swarm's sideways place: the local x of the node tagged "LeftRightMover" (0 without a level).
  [[nodiscard]] float MoverX() const { return _moverX; }
  [[nodiscard]] bool InLevel() const { return _inLevel; }
  // n of the loaded level scene "Level_n" (0 while none is loaded).
  [[nodiscard]] int32_t LoadedLevel() const { return _loadedLevel; }
  // Presses of the primary pointer that travelled at least DRAG_PIXELS.
  [[nodiscard]] int Drags() const { return _drags; }
  // The player's stored raw level ("Level"; 1 when absent).
  [[nodiscard]] int32_t StoredLevel() const { return _storedLevel; }
  [[nodiscard]] const GameOptions& Options() const { return _options; }

 private:
  void EnsureMainCamera(World& world);
  void CountDrags(World& world);

  GameOptions _options;
  float _moverX = 0.0f;
  bool _inLevel = false;
  int _drags = 0;
  float _pressTravel = 0.0f;
  bool _pressCounted = false;
  int32_t _storedLevel = 1;
  int32_t _loadedLevel = 0;
  bool _cameraChecked = false;
};

}  // namespace quiver
