#include "render/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/ui/UiCanvas.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "render/Gl.h"
#include "render/GlState.h"
#include "render/Renderer.h"
#include "render/Shaders.h"

namespace quiver {
namespace {

// On the GPU a quad is its two triangles' six corners, drawn without an index list: the world's
// index buffer stays bound from frame to frame (no bind away and back), and a pass is one draw
// however many quads it holds.
constexpr size_t CORNERS = 6;

bool IsDesktopGl() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strstr(version, "OpenGL ES") == nullptr && std::strstr(version, "WebGL") == nullptr;
}

unsigned MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

UiRenderer::UiRenderer() {
  _valid = _program.Build("interface", IsDesktopGl(), "", shaders::INTERFACE_VERTEX, shaders::INTERFACE_FRAGMENT);
  if (!_valid) return;

  _pictureTexture = MakeTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pictures.Width(), _pictures.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               _pictures.Pixels().data());
  _fontTexture = MakeTexture();
  const uint8_t empty = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 1, 1, 0, GL_ALPHA, GL_UNSIGNED_BYTE, &empty);

  glGenBuffers(1, &_vertexBuffer);
}

UiRenderer::~UiRenderer() {
  const GLuint textures[2] = {_pictureTexture, _fontTexture};
  if (_pictureTexture) glDeleteTextures(2, textures);
  if (_vertexBuffer) {
    // No array may stay on pointing at a deleted buffer: a draw reading none of it still fails.
    for (GLuint slot : {ATTRIBUTE_INTERFACE_PLACE, ATTRIBUTE_INTERFACE_TINT, ATTRIBUTE_INTERFACE_MODE}) {
      glDisableVertexAttribArray(slot);
    }
    glDeleteBuffers(1, &_vertexBuffer);
  }
}

void UiRenderer::Install(Renderer& renderer) {
  renderer.AddPass("world labels", PASS_ORDER_WORLD_LABELS, [this](const RenderFrame& f) { DrawWorldLabels(f); });
  renderer.AddPass("interface", PASS_ORDER_INTERFACE, [this](const RenderFrame& f) { DrawInterface(f); });
}

void UiRenderer::Draw(World& world, const CameraState& camera, const RenderTarget& target) {
  _ownGl.Forget();  // drawn by hand: whatever GL was left in
  const RenderFrame frame{world, camera, target, Mat4(1.0f), Mat4(1.0f), Mat4(1.0f), &_ownGl};
  DrawWorldLabels(frame);
  DrawInterface(frame);
}

GlState& UiRenderer::StateFor(const RenderFrame& frame) {
  if (frame.Gl) return *frame.Gl;
  _ownGl.Forget();
  return _ownGl;
}

void UiRenderer::DrawWorldLabels(const RenderFrame& frame) {
  GlState& gl = StateFor(frame);
  Prepare(gl, frame.Target);
  Layer& layer = _layers[0];
  if (const UiSystem* ui = frame.TheWorld.FindSystem<UiSystem>()) {
    layer.Pieces.Begin(layer.List, _font.Generation());
    UiDrawListBuilder(_font, _pictures)
        .BuildWorldLabels(ui->WorldLabels(), frame.Camera,
                          {static_cast<float>(frame.Target.Width), static_cast<float>(frame.Target.Height)},
                          layer.List, &layer.Pieces);
  } else {
    layer.List.Clear();
    layer.Pieces.Forget();
  }
  Submit(gl, frame.Target, layer);
}

void UiRenderer::DrawInterface(const RenderFrame& frame) {
  GlState& gl = StateFor(frame);
  Prepare(gl, frame.Target);
  Layer& layer = _layers[1];
  if (const UiSystem* ui = frame.TheWorld.FindSystem<UiSystem>()) {
    layer.Pieces.Begin(layer.List, _font.Generation());
    UiDrawListBuilder(_font, _pictures)
        .BuildInterface(
            ui->LayoutFor({static_cast<float>(frame.Target.Width), static_cast<float>(frame.Target.Height)}),
            layer.List, &layer.Pieces);
  } else {
    layer.List.Clear();
    layer.Pieces.Forget();
  }
  Submit(gl, frame.Target, layer);
}

void UiRenderer::Prepare(GlState& gl, const RenderTarget& target) {
  if (!_valid) return;
  if (!_fontLoaded) {
    _regularBytes = LoadFontBytes(FontFace::Regular);
    _boldBytes = LoadFontBytes(FontFace::Bold);
    _fontLoaded = true;
  }
  const Vec2 screen(static_cast<float>(target.Width), static_cast<float>(target.Height));
  // Glyphs are baked for the pixels they land on: with a render scale, the smaller buffer's.
  const float bufferScale =
      static_cast<float>(target.ViewportHeight()) / static_cast<float>(std::max(target.Height, 1));
  const float wanted = FontAtlas::BakeSizeFor(
      CanvasScaleFor(screen, {UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT}, ScreenMatch::Expand) *
      bufferScale);
  // Bake again only for a real change of density (a rotation or a move to another screen), not
  // for every pixel of a window being resized.
  const bool stale =
      !_font.Valid() ? _font.Generation() == 0 : std::abs(wanted - _font.PixelHeight()) > _font.PixelHeight() * 0.25f;
  if (stale && !_regularBytes.empty()) _font.Bake(_regularBytes, _boldBytes, wanted);
  if (_font.Valid() && _uploadedFont != _font.Generation()) {
    gl.BindTexture(1, _fontTexture);
    gl.ActiveTexture(1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, _font.Width(), _font.Height(), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 _font.Pixels().data());
    _uploadedFont = _font.Generation();
    // Quads placed with the old glyphs' coordinates must not be taken for unchanged (the pieces
    // see the new generation too).
    for (Layer& layer : _layers) {
      layer.Uploaded.clear();
      layer.Sent = false;
    }
  }
}

// Makes room for vertices in layer's range: the ranges are laid out again, each with room to
// grow, in a buffer made anew, and both layers send their vertices whole next time.
void UiRenderer::Grow(GlState& gl, size_t layer, size_t vertices) {
  size_t first = 0;
  for (size_t k = 0; k < std::size(_layers); ++k) {
    Layer& each = _layers[k];
    const size_t wanted = k == layer ? vertices : each.List.Vertices.size();
    // Room for some growth, so a label gaining a digit does not make a new buffer; whole quads.
    if (wanted > each.Capacity) each.Capacity = (std::max(wanted + wanted / 2, static_cast<size_t>(256)) + 3) / 4 * 4;
    each.First = first;
    first += each.Capacity;
    each.Uploaded.clear();
    each.Sent = false;
  }
  gl.BindArrayBuffer(_vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(first / 4 * CORNERS * sizeof(UiVertex)), nullptr,
               GL_DYNAMIC_DRAW);
}

void UiRenderer::Upload(GlState& gl, Layer& layer, size_t from, size_t to) {
  const std::vector<UiVertex>& now = layer.List.Vertices;
  std::vector<UiVertex>& before = layer.Uploaded;
  if (now.size() > layer.Capacity) Grow(gl, static_cast<size_t>(&layer - _layers), now.size());
  // What the range holds is known only while it holds the list drawn last time.
  if (!layer.Sent) {
    from = 0;
    to = now.size();
  }
  layer.Sent = true;
  // Most frames change a few quads or none (a counter ticking, a hand moving): only the vertices
  // from the first changed one to the last are sent, and only those are kept anew. The lists are
  // compared a run of vertices at a time, which finds the equal stretches in a few calls, and only
  // where the list may have changed.
  const size_t common = std::min(now.size(), before.size());
  const bool sameSize = now.size() == before.size();
  if (sameSize && from >= std::min(to, now.size())) return;
  constexpr size_t RUN = 32;
  const auto same = [&](size_t at, size_t count) {
    return std::memcmp(&now[at], &before[at], count * sizeof(UiVertex)) == 0;
  };
  size_t first = std::min(from, common);
  while (first + RUN <= common && same(first, RUN)) first += RUN;
  while (first < common && same(first, 1)) ++first;
  size_t last = now.size();
  if (sameSize) {
    last = std::max(first, std::min(to, now.size()));
    while (last >= first + RUN && same(last - RUN, RUN)) last -= RUN;
    while (last > first && same(last - 1, 1)) --last;
  }
  if (last > first) {
    // The changed quads, each as its two triangles (0 1 2, 0 2 3: the corners an index list made).
    const size_t fromQuad = first / 4, toQuad = (last + 3) / 4;
    _corners.clear();
    for (size_t q = fromQuad; q < toQuad; ++q) {
      const UiVertex* v = &now[q * 4];
      for (const int k : {0, 1, 2, 0, 2, 3}) _corners.push_back(v[k]);
    }
    gl.BindArrayBuffer(_vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((layer.First / 4 + fromQuad) * CORNERS * sizeof(UiVertex)),
                    static_cast<GLsizeiptr>(_corners.size() * sizeof(UiVertex)), _corners.data());
  }
  if (sameSize) {
    std::copy(now.begin() + static_cast<std::ptrdiff_t>(first), now.begin() + static_cast<std::ptrdiff_t>(last),
              before.begin() + static_cast<std::ptrdiff_t>(first));
  } else {
    before = now;
  }
}

void UiRenderer::Submit(GlState& gl, const RenderTarget& target, Layer& layer) {
  _drawCalls = 0;
  _last = &layer.List;
  if (!_valid || layer.List.Vertices.empty() || target.Width <= 0 || target.Height <= 0) {
    layer.Sent = false;  // the range keeps an older list than the one the pieces will be told from
    return;
  }
  gl.Framebuffer(target.Framebuffer);
  gl.Viewport(0, 0, target.ViewportWidth(), target.ViewportHeight());
  gl.UseProgram(_program.Id());
  const float screen[2] = {static_cast<float>(target.Width), static_cast<float>(target.Height)};
  _program.SetFloats(_program.Uniform("u_screen"), 2, screen);
  if (!_samplersSet) {
    glUniform1i(_program.Uniform("u_pictures"), 0);
    glUniform1i(_program.Uniform("u_font"), 1);
    _samplersSet = true;
  }
  gl.BindTexture(1, _fontTexture);
  gl.BindTexture(0, _pictureTexture);
  gl.Set(GL_DEPTH_TEST, false);
  gl.Set(GL_CULL_FACE, false);
  gl.Set(GL_BLEND, true);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

  Upload(gl, layer, layer.Pieces.ChangedFrom(), layer.Pieces.ChangedTo());
  // The world's arrays stay on as they were (this program reads none of them).
  gl.Attributes(INTERFACE_ATTRIBUTES, WORLD_ATTRIBUTES);
  constexpr auto STRIDE = static_cast<GLsizei>(sizeof(UiVertex));
  gl.AttributePointer(_vertexBuffer, ATTRIBUTE_INTERFACE_PLACE, 4, GL_FLOAT, false, STRIDE, offsetof(UiVertex, X));
  gl.AttributePointer(_vertexBuffer, ATTRIBUTE_INTERFACE_TINT, 4, GL_UNSIGNED_BYTE, true, STRIDE,
                      offsetof(UiVertex, R));
  gl.AttributePointer(_vertexBuffer, ATTRIBUTE_INTERFACE_MODE, 1, GL_FLOAT, false, STRIDE, offsetof(UiVertex, Mode));
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(layer.First / 4 * CORNERS),
               static_cast<GLsizei>(layer.List.QuadCount() * CORNERS));
  ++_drawCalls;
}

}  // namespace quiver
