// The floor page: a WebGL 1 canvas made as the game makes its own (same context attributes, same
// compile and link flags, the same page around it) that only clears its whole drawing buffer, the
// CSS size times the full device pixel ratio, every animation frame. Whatever time it takes to
// start and to draw a frame in a browser is time no page of ours can save: scripts/perf-report.sh
// shows the game's figures beside its own.
//
// It publishes what the game's page publishes for the measurements: window.quiver.ready and
// firstFrameAt after its first frame, and window.quiver.frames.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GLES2/gl2.h>

#include <cmath>

// clang-format off
EM_JS(void, floor_page_first_frame, (), {
  window.quiver = window.quiver || {};
  window.quiver.ready = true;
  window.quiver.firstFrameAt = performance.now();
  const loading = document.getElementById("loading");
  if (loading) loading.remove();
});
// clang-format on

// clang-format off
EM_JS(void, floor_page_frames, (double frames), { window.quiver.frames = frames; });
// clang-format on

// clang-format off
EM_JS(void, floor_page_watch_size, (), {
  const canvas = document.getElementById("canvas");
  const changed = () => Module["_floor_page_resized"]();
  if (typeof ResizeObserver === "function") new ResizeObserver(changed).observe(canvas);
  window.addEventListener("resize", changed);
});
// clang-format on

namespace {

bool g_resized = true;
int g_width = 1, g_height = 1;
double g_frames = 0.0;

EM_BOOL Frame(double, void*) {
  if (g_resized) {
    g_resized = false;
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    g_width = static_cast<int>(std::lround(cssWidth * ratio));
    g_height = static_cast<int>(std::lround(cssHeight * ratio));
    emscripten_set_canvas_element_size("#canvas", g_width, g_height);
  }
  glViewport(0, 0, g_width, g_height);
  glClearColor(0.36f, 0.62f, 0.95f, 1.0f);  // the game's sky
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  floor_page_frames(++g_frames);
  if (g_frames == 1.0) floor_page_first_frame();
  return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void floor_page_resized() { g_resized = true; }

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  // No WebGL extension is used: asking the browser for each of them costs tens of ms at start-up.
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 1;
  emscripten_webgl_make_context_current(context);
  floor_page_watch_size();
  emscripten_request_animation_frame_loop(Frame, nullptr);  // as the game's page drives its frames
  return 0;
}
