/*
 * Creates a GL ES 2 context that needs no window and wraps it in an object that releases it again.
 * Create runs the whole sequence: OpenDisplay finds and initialises a display, then come a config,
 * a context, a tiny surface if the driver insists on one, and MakeCurrent. A failure before the
 * object exists is logged and gives nullptr, so a caller has to check the result. The handles are
 * stored as plain pointers and cast back to EGL types where they are used. In an Emscripten build
 * Create just returns nullptr.
 */
#include "host/headless/OffscreenGlContext.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/core/Log.h"

namespace quiver {
namespace {

EGLDisplay OpenDisplay() {
  // The surfaceless platform needs no X server or Wayland compositor; fall back to the default
  // display (which may need one) when the driver does not offer it.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // The query gives null when EGL has no client extensions, and strstr must not be handed that.
  if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      // A display that is found but will not initialise is no use, so control drops through to the
      // default display below.
      if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create() {
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) {
    Log::Error("OffscreenGlContext: no EGL display (is Mesa's libegl1 installed?); pictures cannot be drawn");
    return nullptr;
  }
  // eglCreateContext makes a context for the API bound to the thread, so this has to come before
  // it.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES2_BIT,
                                     EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed and still match nothing, hence the separate test of count; without
  // it a null config would go on to eglCreateContext.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    Log::Error("OffscreenGlContext: the EGL driver has no GL ES 2 configuration");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    Log::Error("OffscreenGlContext: the EGL driver refused a GL ES 2 context (EGL error ", eglGetError(), ")");
    eglTerminate(display);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<OffscreenGlContext> result(new OffscreenGlContext());
  result->_display = display;
  result->_context = context;
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  // Making a context current with no surface needs this extension. Without it a 1 x 1 pbuffer
  // stands in, which is why the config asks for EGL_PBUFFER_BIT.
  if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context")) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    result->_surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
  }
  result->MakeCurrent();
  return result;
}

// Binds the context to the calling thread, with the pbuffer if there is one and EGL_NO_SURFACE
// otherwise. A failure is logged but not returned to the caller.
void OffscreenGlContext::MakeCurrent() {
  EGLSurface surface = _surface ? static_cast<EGLSurface>(_surface) : EGL_NO_SURFACE;
  if (!eglMakeCurrent(static_cast<EGLDisplay>(_display), surface, surface, static_cast<EGLContext>(_context))) {
    Log::Error("OffscreenGlContext: eglMakeCurrent failed (EGL error ", eglGetError(), ")");
  }
}

OffscreenGlContext::~OffscreenGlContext() {
  auto display = static_cast<EGLDisplay>(_display);
  // EGL puts off destroying a context or surface that is still current, so it is unbound first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (_surface) eglDestroySurface(display, static_cast<EGLSurface>(_surface));
  eglDestroyContext(display, static_cast<EGLContext>(_context));
  // No eglTerminate: it unloads the driver, and the driver's own small allocations then read as
  // leaks of unknown origin under LeakSanitizer. The display is the process's to keep.
}

}  // namespace quiver

#else

namespace quiver {
std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create() { return nullptr; }
OffscreenGlContext::~OffscreenGlContext() = default;
void OffscreenGlContext::MakeCurrent() {}
}  // namespace quiver

#endif
