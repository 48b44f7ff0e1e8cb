#pragma once
// OffscreenGlContext: a GL ES 2 context with no window and no display server, through EGL on
// Mesa's surfaceless platform (the GPU, or llvmpipe when there is none). Pictures are drawn into
// framebuffer objects (Renderer::Capture). Desktop only; on the web there is always a canvas.

#include <memory>

namespace quiver {

class OffscreenGlContext {
 public:
  // nullptr (and a log line saying why) when no EGL display or context can be had.
  static std::unique_ptr<OffscreenGlContext> Create();
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  void MakeCurrent();

 private:
  OffscreenGlContext() = default;
  [[maybe_unused]] void* _display = nullptr;
  [[maybe_unused]] void* _context = nullptr;
  [[maybe_unused]] void* _surface = nullptr;  // a 1 x 1 pbuffer when the driver cannot go surfaceless
};

}  // namespace quiver
