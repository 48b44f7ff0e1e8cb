#include "host/web/WebHost.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "host/Application.h"
#include "host/web/LocalStoragePreferenceStore.h"
#include "host/web/WebAudioOutput.h"
#include "render/Renderer.h"

// [SECTION] the page

// clang-format off
EM_JS(void, quiver_page_publish, (const char* name, double value), {
  window.quiver = window.quiver || {};
  window.quiver[UTF8ToString(name)] = value;
});
// clang-format on

// clang-format off
EM_JS(void, quiver_page_append, (const char* name, const char* text), {
  window.quiver = window.quiver || {};
  const key = UTF8ToString(name);
  (window.quiver[key] = window.quiver[key] || []).push(UTF8ToString(text));
});
// clang-format on

// window.quiver.frames, the frame count: read by the page from the game's memory when it asks, so a
// frame makes no call into the page to tell it.
// clang-format off
EM_JS(void, quiver_page_count_frames, (const double* frames), {
  window.quiver = window.quiver || {};
  Object.defineProperty(window.quiver, "frames", {get : () => HEAPF64[frames >> 3], configurable : true});
});
// clang-format on

// clang-format off
EM_JS(void, quiver_page_first_frame, (), {
  window.quiver = window.quiver || {};
  window.quiver.ready = true;
  window.quiver.firstFrameAt = performance.now();
  const loading = document.getElementById("loading");
  if (loading) loading.remove();
});
// clang-format on

// clang-format off
EM_JS(void, quiver_page_fail, (const char* message), {
  const loading = document.getElementById("loading");
  if (loading) loading.textContent = UTF8ToString(message);
});
// clang-format on

// The page is being left (closed, reloaded, navigated away, or put aside on a phone): the game
// stores its progress now, as the page may never run again.
// clang-format off
EM_JS(void, quiver_page_watch_leaving, (), {
  const leave = () => { if (Module._quiver_page_leaving) Module._quiver_page_leaving(); };
  window.addEventListener("pagehide", leave);
  window.addEventListener("beforeunload", leave);
});
// clang-format on

// The canvas is measured again only when something may have changed its size: the canvas's own box
// (a resize observer, which also reports once at the start), or the window (a zoom changes the
// device pixel ratio). Asking the page for sizes every frame would make it lay out every frame.
// clang-format off
EM_JS(void, quiver_page_watch_size, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const changed = () => { if (Module["_quiver_page_resized"]) Module["_quiver_page_resized"](); };
  if (canvas && typeof ResizeObserver === "function") new ResizeObserver(changed).observe(canvas);
  window.addEventListener("resize", changed);
});
// clang-format on

namespace quiver {
namespace {

// A finger on the canvas: the browser's touch identifier and our finger id.
struct HeldFinger {
  long Identifier = 0;
  int Ours = 0;
};

struct WebState {
  std::unique_ptr<Application> App;
  World TheWorld;
  LocalStoragePreferenceStore Preferences;
  std::unique_ptr<Renderer> TheRenderer;
  std::string Canvas;
  int Width = 0;  // the screen in device pixels: what input and the interface count in
  int Height = 0;
  float Ratio = 1.0f;
  float MaxBufferRatio = 2.0f;
  int BufferWidth = 0;  // the drawing buffer (the canvas's own size), at most MaxBufferRatio a CSS pixel
  int BufferHeight = 0;
  bool Resized = true;
  double LastTime = 0.0;
  bool FirstFrameShown = false;
  bool QuitSent = false;
  bool Hidden = false;
  double FramesDone = 0.0;  // the World's frame count after the last picture, as the page reads it
  // The fingers on the canvas. A touch event holds every finger that is down, so there are never
  // more than one event can hold.
  std::array<HeldFinger, std::size(EmscriptenTouchEvent{}.touches)> Fingers;
  int FingerCount = 0;
  bool MouseDown = false;
  WebAudioOutput Audio;
};

WebState* g_state = nullptr;  // the one running game of this page

Vec2 ToPixels(const WebState& s, double cssX, double cssY) {
  return {static_cast<float>(cssX) * s.Ratio, static_cast<float>(s.Height) - static_cast<float>(cssY) * s.Ratio};
}

HeldFinger* FindFinger(WebState& s, long identifier) {
  for (int i = 0; i < s.FingerCount; ++i) {
    if (s.Fingers[static_cast<size_t>(i)].Identifier == identifier) return &s.Fingers[static_cast<size_t>(i)];
  }
  return nullptr;
}

int FingerFor(WebState& s, long identifier, bool create) {
  if (const HeldFinger* held = FindFinger(s, identifier)) return held->Ours;
  if (!create || s.FingerCount == static_cast<int>(s.Fingers.size())) return -1;
  int free = s.MouseDown ? 1 : 0;
  for (bool taken = true; taken;) {
    taken = false;
    for (int i = 0; i < s.FingerCount; ++i) {
      if (s.Fingers[static_cast<size_t>(i)].Ours == free) {
        ++free;
        taken = true;
      }
    }
  }
  s.Fingers[static_cast<size_t>(s.FingerCount++)] = {identifier, free};
  return free;
}

void ForgetFinger(WebState& s, long identifier) {
  if (HeldFinger* held = FindFinger(s, identifier)) *held = s.Fingers[static_cast<size_t>(--s.FingerCount)];
}

EM_BOOL HandleTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  auto& s = *static_cast<WebState*>(data);
  Input& input = s.TheWorld.GetSystem<Input>();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const int finger = FingerFor(s, t.identifier, start);
    if (finger < 0) continue;
    PointerEvent::Kind kind = PointerEvent::Kind::Move;
    if (start) kind = PointerEvent::Kind::Down;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) kind = PointerEvent::Kind::Up;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = PointerEvent::Kind::Cancel;
    input.QueueEvent({kind, finger, ToPixels(s, t.clientX, t.clientY)});
    if (kind == PointerEvent::Kind::Up || kind == PointerEvent::Kind::Cancel) ForgetFinger(s, t.identifier);
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL HandleMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto& s = *static_cast<WebState*>(data);
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  Input& input = s.TheWorld.GetSystem<Input>();
  const Vec2 at = ToPixels(s, e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    s.MouseDown = true;
    input.QueueEvent({PointerEvent::Kind::Down, 0, at});
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (!s.MouseDown) return EM_FALSE;
    s.MouseDown = false;
    input.QueueEvent({PointerEvent::Kind::Up, 0, at});
  } else {
    input.QueueEvent({PointerEvent::Kind::Move, 0, at});
  }
  return EM_TRUE;
}

EM_BOOL HandleVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto& s = *static_cast<WebState*>(data);
  if (static_cast<bool>(e->hidden) == s.Hidden) return EM_FALSE;
  s.Hidden = e->hidden;
  if (UiSystem* ui = s.TheWorld.FindSystem<UiSystem>()) ui->SetLayoutStandsForNextFrame(false);
  s.TheWorld.NotifyApplicationPause(s.Hidden);
  return EM_FALSE;
}

// The canvas follows the page: the screen is its CSS size times the device pixel ratio; the drawing
// buffer is the same at most MaxBufferRatio pixels a CSS pixel (the render scale). Only the buffer
// is smaller: pointer positions, the interface and the game keep counting in screen pixels.
void FitCanvas(WebState& s) {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(s.Canvas.c_str(), &cssWidth, &cssHeight);
  s.Ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  if (s.Ratio <= 0.0f) s.Ratio = 1.0f;
  s.Width = std::max(1, static_cast<int>(std::lround(cssWidth * s.Ratio)));
  s.Height = std::max(1, static_cast<int>(std::lround(cssHeight * s.Ratio)));
  const double bufferRatio = std::min(static_cast<double>(s.Ratio), static_cast<double>(s.MaxBufferRatio));
  const int bufferWidth = std::max(1, static_cast<int>(std::lround(cssWidth * bufferRatio)));
  const int bufferHeight = std::max(1, static_cast<int>(std::lround(cssHeight * bufferRatio)));
  if (bufferWidth != s.BufferWidth || bufferHeight != s.BufferHeight) {
    s.BufferWidth = bufferWidth;
    s.BufferHeight = bufferHeight;
    emscripten_set_canvas_element_size(s.Canvas.c_str(), bufferWidth, bufferHeight);
  }
}

// One animation frame of the browser's; the loop goes on as long as the page lives. now is the
// browser's time of the frame (the clock of performance.now()): asking the page for the time would
// be one more call out of the wasm every frame.
EM_BOOL Frame(double now, void* data) {
  auto& s = *static_cast<WebState*>(data);
  const auto delta = static_cast<float>(s.LastTime > 0.0 ? (now - s.LastTime) / 1000.0 : 1.0 / 60.0);
  s.LastTime = now;
  if (s.Resized) {  // also once the application is finished: it still draws at the page's size
    s.Resized = false;
    FitCanvas(s);
  }
  Input& input = s.TheWorld.GetSystem<Input>();
  input.SetScreenSize(Vec2(static_cast<float>(s.Width), static_cast<float>(s.Height)));
  input.SetDevicePixelRatio(s.Ratio);
  const FramePacing pacing = s.App->Pacing();
  const int frames = pacing.FixedStep > 0.0f ? std::max(pacing.FramesPerPicture, 1) : 1;
  for (int i = 0; i < frames && !s.App->Pacing().Finished; ++i) {
    s.App->BeforeFrame(s.TheWorld);
    s.TheWorld.Frame(pacing.FixedStep > 0.0f ? pacing.FixedStep : delta);
    s.App->AfterFrame(s.TheWorld);
  }
  s.Audio.Pump(s.TheWorld, delta);
  s.App->Render(s.TheWorld, *s.TheRenderer, RenderTarget{s.Width, s.Height, s.Ratio, 0, s.BufferWidth, s.BufferHeight});
  // Until the next frame only input is queued (a visibility change or leaving the page, which run
  // the game's own handlers, say otherwise): the interface stays as the picture was drawn.
  if (UiSystem* ui = s.TheWorld.FindSystem<UiSystem>()) ui->SetLayoutStandsForNextFrame(true);
  s.FramesDone = static_cast<double>(s.TheWorld.GetTime().FrameCount);
  if (!s.FirstFrameShown) {
    s.FirstFrameShown = true;
    quiver_page_first_frame();
  }
  return EM_TRUE;
}

}  // namespace

void PublishToPage(std::string_view name, double value) { quiver_page_publish(std::string(name).c_str(), value); }

void AppendToPage(std::string_view name, std::string_view text) {
  quiver_page_append(std::string(name).c_str(), std::string(text).c_str());
}

Image CapturePage(int width, int height) {
  WebState* s = g_state;
  if (!s || !s->TheRenderer) return {};
  return s->TheRenderer->CaptureWith(width, height, s->Ratio, [&](const RenderTarget& target) {
    s->App->Render(s->TheWorld, *s->TheRenderer, target);
  });
}

bool RunWeb(std::unique_ptr<Application> app, const WebOptions& options) {
  const double started = emscripten_get_now();
  auto* s = new WebState();  // lives as long as the page
  g_state = s;
  s->App = std::move(app);
  s->Canvas = options.Canvas;
  s->MaxBufferRatio = options.MaxBufferRatio > 0.0f ? options.MaxBufferRatio : 1.0f;

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  const double startRatio = emscripten_get_device_pixel_ratio();
  const double bufferRatio = std::min(startRatio > 0.0 ? startRatio : 1.0, static_cast<double>(s->MaxBufferRatio));
  attributes.antialias = options.Antialias && bufferRatio < options.SmoothEdgesBelowRatio ? EM_TRUE : EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  // No WebGL extension is used: asking the browser for each of them costs tens of ms at start-up.
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(s->Canvas.c_str(), &attributes);
  if (context <= 0) {
    Log::Error("Web: this browser gives no WebGL context (error ", static_cast<long>(context), ")");
    quiver_page_fail("This browser cannot show WebGL.");
    return false;
  }
  emscripten_webgl_make_context_current(context);

  const char* canvas = s->Canvas.c_str();
  emscripten_set_touchstart_callback(canvas, s, EM_TRUE, HandleTouch);
  emscripten_set_touchmove_callback(canvas, s, EM_TRUE, HandleTouch);
  emscripten_set_touchend_callback(canvas, s, EM_TRUE, HandleTouch);
  emscripten_set_touchcancel_callback(canvas, s, EM_TRUE, HandleTouch);
  emscripten_set_mousedown_callback(canvas, s, EM_TRUE, HandleMouse);
  // Moves and releases are heard on the whole window, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, HandleMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, HandleMouse);
  emscripten_set_visibilitychange_callback(s, EM_FALSE, HandleVisibility);
  quiver_page_watch_leaving();
  s->Audio.Install();
  quiver_page_watch_size(canvas);
  quiver_page_count_frames(&s->FramesDone);

  FitCanvas(*s);
  s->Resized = false;
  s->TheWorld.GetSystem<Input>().SetScreenSize(Vec2(static_cast<float>(s->Width), static_cast<float>(s->Height)));
  s->TheWorld.GetSystem<Input>().SetDevicePixelRatio(s->Ratio);
  HostServices services{s->Preferences, "web"};
  s->App->Boot(s->TheWorld, services);
  s->TheRenderer = std::make_unique<Renderer>();
  s->App->AttachRenderer(*s->TheRenderer);
  // What the game's own start-up took (context, boot, renderer), for the performance report.
  quiver_page_publish("startupMs", emscripten_get_now() - started);
  // The browser's own animation frames drive the game: the runtime's main loop would bring its
  // JavaScript along (blockers, timing modes, full-screen and pointer-lock helpers) for nothing.
  emscripten_request_animation_frame_loop(Frame, s);
  return true;
}

}  // namespace quiver

// [SECTION] called from the page

extern "C" {

EMSCRIPTEN_KEEPALIVE void quiver_page_resized() {
  if (quiver::g_state) quiver::g_state->Resized = true;
}

EMSCRIPTEN_KEEPALIVE void quiver_page_leaving() {
  quiver::WebState* s = quiver::g_state;
  if (!s || s->QuitSent) return;
  s->QuitSent = true;
  if (quiver::UiSystem* ui = s->TheWorld.FindSystem<quiver::UiSystem>()) ui->SetLayoutStandsForNextFrame(false);
  s->TheWorld.NotifyApplicationQuit();
}

}  // extern "C"
#endif
