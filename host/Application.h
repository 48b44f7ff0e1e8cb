#pragma once
// Application: what a game gives a host. The host owns the World, the window (or the page, or
// nothing) and the renderer; the application fills the World and says what to draw.
//
// A host calls, in this order:
//   Boot(world, services)        once: set the build list, load the first scene, read preferences
//   AttachRenderer(renderer)     once the GL context exists (a window host: right after Boot; the
//                                headless host: on the first picture asked for): add render passes
//   then every frame: BeforeFrame(world), World::Frame(dt), AfterFrame(world), and (when drawing)
//   Render(...), stepped as Pacing() asks
// Quit and pause reach the game as World notifications, not through this interface.

#include <string>

#include "engine/camera/CameraState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "render/Renderer.h"

namespace quiver {

// How a host steps the World. The default: by the real time that passed, one frame per picture.
struct FramePacing {
  // > 0: every frame advances game and real time by exactly this many seconds, however long it
  // really took (a recorded run replayed, which must see the same frames as when it was recorded).
  float FixedStep = 0.0f;
  // Frames run before each picture (a fixed-step replay may go faster than the screen).
  int FramesPerPicture = 1;
  // The application has nothing more to run: the window host closes, the page keeps the last picture.
  bool Finished = false;
};

// What a host offers the game.
struct HostServices {
  PreferenceStore& Preferences;  // the host's backend: a file, local storage, or memory
  std::string Platform;          // "desktop", "web" or "headless"
};

class Application {
 public:
  virtual ~Application() = default;

  virtual void Boot(World& world, HostServices& services) = 0;
  virtual void AttachRenderer(Renderer& /*renderer*/) {}
  // Before each World::Frame, after the host has queued the frame's input and set the screen size.
  virtual void BeforeFrame(World& /*world*/) {}
  // After each World::Frame, before the frame is drawn.
  virtual void AfterFrame(World& /*world*/) {}
  [[nodiscard]] virtual FramePacing Pacing() const { return {}; }
  // What the real camera shows this frame.
  [[nodiscard]] virtual CameraState Camera(World& world) = 0;
  // Draws one frame into target. The default draws the world from Camera() and the passes.
  virtual void Render(World& world, Renderer& renderer, const RenderTarget& target) {
    renderer.Render(world, Camera(world), target);
  }
};

}  // namespace quiver
