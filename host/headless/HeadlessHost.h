#pragma once
// HeadlessHost: runs a World's frame loop at a fixed step with no window. Real time advances by the
// same step, so every run of the same input is the same run. Used by tests, quiver-sim and tools.
//
// Pictures: Capture / WriteScreenshot draw the current frame offscreen at any size. The GL context
// (EGL, surfaceless: no display server needed) and the renderer are made on the first picture
// asked for, so runs that never ask for one never touch the GPU.
//
//   World world;
//   HeadlessHost host(world);
//   host.Boot(app);                      // the application fills the world
//   host.RunSeconds(2.0f);
//   host.WriteScreenshot(app, "shot.png", 540, 960);

#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/World.h"
#include "render/Image.h"

namespace quiver {

class Application;
class Renderer;

class HeadlessHost {
 public:
  explicit HeadlessHost(World& world, float step = 1.0f / 60.0f) : _world(world), _step(step) {}
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // -- the frame loop --
  // One frame; with an application booted, its BeforeFrame and AfterFrame come either side of
  // World::Frame. (The headless host always steps by its fixed step.)
  void RunFrame() {
    if (_beforeFrame) _beforeFrame();
    _world.Frame(_step);
    if (_afterFrame) _afterFrame();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame();
  }
  // Runs frames until done() holds after a frame, at most maxFrames. Returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      RunFrame();
      if (done()) return true;
    }
    return false;
  }
  // Runs whole frames until at least `seconds` of real time have passed.
  void RunSeconds(float seconds) {
    const double until = _world.GetTime().RealTime + static_cast<double>(seconds) - 1e-9;
    while (_world.GetTime().RealTime < until) RunFrame();
  }

  [[nodiscard]] float Step() const { return _step; }
  [[nodiscard]] World& GetWorld() const { return _world; }

  // -- an application --
  // Boots app into the world. preferences: the store the game sees (nullptr: one in memory, owned
  // by the host). The screen Input reports is the given size (portrait 1080 x 1920 by default).
  void Boot(Application& app, PreferenceStore* preferences = nullptr, int screenWidth = 1080, int screenHeight = 1920);
  [[nodiscard]] PreferenceStore& Preferences() { return _preferences ? *_preferences : _memoryPreferences; }

  // -- pictures --
  // The renderer, made (with its offscreen context) on first use; nullptr when no GL is available.
  Renderer* GetRenderer();
  // The current frame as app draws it (its Render hook), width x height pixels. Empty on failure.
  Image Capture(Application& app, int width, int height, float devicePixelRatio = 1.0f);
  bool WriteScreenshot(Application& app, const std::string& path, int width, int height);

 private:
  // The offscreen context and renderer, made on the first picture. Freed through a function
  // pointer so that code using only the frame loop needs nothing from the host library.
  struct Graphics;
  using GraphicsDeleter = void (*)(Graphics*);

  World& _world;
  float _step;
  std::function<void()> _beforeFrame;  // the booted application's BeforeFrame
  std::function<void()> _afterFrame;   // and AfterFrame
  Application* _attached = nullptr;    // the application whose AttachRenderer has run
  PreferenceStore* _preferences = nullptr;
  MemoryPreferenceStore _memoryPreferences;
  std::unique_ptr<Graphics, GraphicsDeleter> _graphics{nullptr, nullptr};
  bool _glFailed = false;
};

}  // namespace quiver
