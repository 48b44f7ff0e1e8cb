#pragma once
// The showcase as an Application for any host: boots the scene, follows the swarm with the camera,
// counts the visits in the preference store and keeps the swarm's place when the player leaves.
//
// Hooks for the interface: ShowcaseOptions::BuildInterface (nodes under "UI") and
// OnRendererAttached (render passes: world labels, the canvas).

#include <functional>

#include "app/showcase/ShowcaseScene.h"
#include "host/Application.h"

namespace quiver::showcase {

class ShowcaseApplication : public Application {
 public:
  explicit ShowcaseApplication(ShowcaseOptions options = {}) : _options(std::move(options)) {}

  void Boot(World& world, HostServices& services) override;
  void AttachRenderer(Renderer& renderer) override;
  void AfterFrame(World& world) override;
  [[nodiscard]] CameraState Camera(World& world) override;

  // Called once with the renderer, to add passes after the world.
  std::function<void(Renderer&)> OnRendererAttached;

  // -- what the showcase shows, for hosts that publish it (the web page) and for tests --
  [[nodiscard]] float SwarmOffset() const { return _swarmOffset; }
  [[nodiscard]] int Drags() const { return _drags; }
  [[nodiscard]] int Visits() const { return _visits; }
  [[nodiscard]] bool SceneReady() const { return _ready; }

 private:
  ShowcaseOptions _options;
  float _swarmOffset = 0.0f;
  int _drags = 0;
  int _visits = 0;
  bool _ready = false;
};

}  // namespace quiver::showcase
