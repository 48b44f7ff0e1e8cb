#pragma once
// ScriptedFinger: plays an Application with a pretend finger, for screenshots and smoke runs of a
// ride without anybody at the screen. From PressAtSeconds on it holds the first finger down and
// sways it left and right across the screen; each time a new level appears it lets go and presses
// again (a ride starts on a fresh press).
//
//   GameApplication game(options);
//   ScriptedFinger play(game);            // hand `play` to the host instead of `game`

#include "engine/core/Math.h"
#include "host/Application.h"

namespace quiver {

class ScriptedFinger : public Application {
 public:
  explicit ScriptedFinger(Application& inner) : _inner(inner) {}

  float PressAtSeconds = 0.5f;
  float SwaySeconds = 4.0f;  // one full left-right-left swing
  float SwayWidth = 0.35f;   // of the screen's width, either side of the centre

  void Boot(World& world, HostServices& services) override { _inner.Boot(world, services); }
  void AttachRenderer(Renderer& renderer) override { _inner.AttachRenderer(renderer); }
  void AfterFrame(World& world) override;
  [[nodiscard]] CameraState Camera(World& world) override { return _inner.Camera(world); }
  void Render(World& world, Renderer& renderer, const RenderTarget& target) override {
    _inner.Render(world, renderer, target);
  }

 private:
  Application& _inner;
  bool _down = false;
  const void* _level = nullptr;  // the level's mover node the finger pressed for (identity only)
  double _pressedAt = 0.0;
};

}  // namespace quiver
