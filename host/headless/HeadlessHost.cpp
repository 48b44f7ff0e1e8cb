/*
 * Boots an application into the World and draws its frames offscreen on request. Boot stores the
 * hooks that RunFrame calls on either side of each frame. GetRenderer makes the context and
 * renderer when first needed, and Capture attaches the application before drawing through it.
 * WriteScreenshot builds on Capture and takes an empty image as the sign that drawing failed.
 */
#include "host/headless/HeadlessHost.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "host/Application.h"
#include "host/headless/OffscreenGlContext.h"
#include "render/Renderer.h"

namespace quiver {

struct HeadlessHost::Graphics {
  std::unique_ptr<OffscreenGlContext> Context;
  std::unique_ptr<Renderer> TheRenderer;
  ~Graphics() {
    // The renderer's GL objects go while its context is still current.
    Context->MakeCurrent();
    TheRenderer.reset();
  }
};

void HeadlessHost::Boot(Application& app, PreferenceStore* preferences, int screenWidth, int screenHeight) {
  // Both hooks keep a reference to app, so it must outlive every frame run after Boot.
  _beforeFrame = [this, &app] { app.BeforeFrame(_world); };
  _afterFrame = [this, &app] { app.AfterFrame(_world); };
  // Has to precede the Preferences() call below, which picks the memory store while this is null.
  _preferences = preferences;
  Input& input = _world.GetSystem<Input>();
  // Set ahead of app.Boot, so the first scene can already read the screen size.
  input.SetScreenSize(Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
  input.SetDevicePixelRatio(1.0f);
  HostServices services{Preferences(), "headless"};
  app.Boot(_world, services);
}

Renderer* HeadlessHost::GetRenderer() {
  if (_graphics) {
    _graphics->Context->MakeCurrent();
    return _graphics->TheRenderer.get();
  }
  // One failed attempt is remembered, and later requests return at once without trying again.
  if (_glFailed) return nullptr;
  std::unique_ptr<OffscreenGlContext> context = OffscreenGlContext::Create();
  if (!context) {
    _glFailed = true;
    return nullptr;
  }
  // The deleter is supplied here, where Graphics is a complete type. The context goes in first, as
  // the renderer is built after it.
  _graphics = std::unique_ptr<Graphics, GraphicsDeleter>(new Graphics{std::move(context), nullptr},
                                                         [](Graphics* g) { delete g; });
  _graphics->TheRenderer = std::make_unique<Renderer>();
  return _graphics->TheRenderer.get();
}

Image HeadlessHost::Capture(Application& app, int width, int height, float devicePixelRatio) {
  Renderer* renderer = GetRenderer();
  if (!renderer) return {};
  if (_attached != &app) {
    app.AttachRenderer(*renderer);
    _attached = &app;
  }
  return renderer->CaptureWith(width, height, devicePixelRatio,
                               [&](const RenderTarget& target) { app.Render(_world, *renderer, target); });
}

bool HeadlessHost::WriteScreenshot(Application& app, const std::string& path, int width, int height) {
  const Image image = Capture(app, width, height);
  if (image.Empty()) {
    Log::Error("HeadlessHost: no screenshot for ", path, ": nothing could be drawn offscreen");
    return false;
  }
  if (!WritePng(image, path)) return false;
  Log::Info("Screenshot ", path, " (", width, " x ", height, ")");
  return true;
}

}  // namespace quiver
