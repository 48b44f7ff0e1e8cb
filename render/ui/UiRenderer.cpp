#include "render/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UiCanvas.h"
#include "render/Gl.h"
#include "render/Renderer.h"

namespace quiver {
namespace {

constexpr size_t QUADS_PER_DRAW = 16384;  // 65536 vertices: the most a 16-bit index reaches

const char* VERTEX_SHADER = R"(
attribute vec4 a_position;  // x, y in pixels; u, v
attribute vec4 a_color;
attribute float a_mode;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_mode;
void main() {
  v_uv = a_position.zw;
  v_color = a_color;
  v_mode = a_mode;
  gl_Position = vec4(a_position.xy / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* FRAGMENT_SHADER = R"(
uniform sampler2D u_pictures;
uniform sampler2D u_font;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_mode;
void main() {
  vec4 picture = texture2D(u_pictures, v_uv);
  float coverage = texture2D(u_font, v_uv).a;
  vec4 texel = mix(picture, vec4(1.0, 1.0, 1.0, coverage), step(0.5, v_mode));
  gl_FragColor = texel * v_color;
}
)";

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
  _valid = _program.Build("interface", IsDesktopGl(), "", VERTEX_SHADER, FRAGMENT_SHADER);
  if (!_valid) return;
  _modeAttribute = glGetAttribLocation(_program.Id(), "a_mode");

  _pictureTexture = MakeTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pictures.Width(), _pictures.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               _pictures.Pixels().data());
  _fontTexture = MakeTexture();
  const uint8_t empty = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 1, 1, 0, GL_ALPHA, GL_UNSIGNED_BYTE, &empty);

  std::vector<uint16_t> indices(QUADS_PER_DRAW * 6);
  for (size_t q = 0; q < QUADS_PER_DRAW; ++q) {
    const auto base = static_cast<uint16_t>(q * 4);
    const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                              base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    std::memcpy(&indices[q * 6], quad, sizeof quad);
  }
  GLuint buffers[2] = {};
  glGenBuffers(2, buffers);
  _vertexBuffer = buffers[0];
  _indexBuffer = buffers[1];
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

UiRenderer::~UiRenderer() {
  const GLuint textures[2] = {_pictureTexture, _fontTexture};
  const GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
  if (_pictureTexture) glDeleteTextures(2, textures);
  if (_vertexBuffer) glDeleteBuffers(2, buffers);
}

void UiRenderer::Install(Renderer& renderer) {
  renderer.AddPass("world labels", PASS_ORDER_WORLD_LABELS, [this](const RenderFrame& f) { DrawWorldLabels(f); });
  renderer.AddPass("interface", PASS_ORDER_INTERFACE, [this](const RenderFrame& f) { DrawInterface(f); });
}

void UiRenderer::Draw(World& world, const CameraState& camera, const RenderTarget& target) {
  const RenderFrame frame{world, camera, target, Mat4(1.0f), Mat4(1.0f), Mat4(1.0f)};
  DrawWorldLabels(frame);
  DrawInterface(frame);
}

void UiRenderer::DrawWorldLabels(const RenderFrame& frame) {
  Prepare(frame.Target);
  _list.Clear();
  UiDrawListBuilder(_font, _pictures)
      .BuildWorldLabels(frame.TheWorld, frame.Camera,
                        {static_cast<float>(frame.Target.Width), static_cast<float>(frame.Target.Height)}, _list);
  Submit(frame.Target);
}

void UiRenderer::DrawInterface(const RenderFrame& frame) {
  Prepare(frame.Target);
  _list.Clear();
  UiDrawListBuilder(_font, _pictures)
      .BuildInterface(frame.TheWorld, {static_cast<float>(frame.Target.Width), static_cast<float>(frame.Target.Height)},
                      _list);
  Submit(frame.Target);
}

void UiRenderer::Prepare(const RenderTarget& target) {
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
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, _font.Width(), _font.Height(), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 _font.Pixels().data());
    _uploadedFont = _font.Generation();
  }
}

void UiRenderer::Submit(const RenderTarget& target) {
  _drawCalls = 0;
  if (!_valid || _list.Vertices.empty() || target.Width <= 0 || target.Height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
  glViewport(0, 0, target.ViewportWidth(), target.ViewportHeight());
  glUseProgram(_program.Id());
  glUniform2f(_program.Uniform("u_screen"), static_cast<float>(target.Width), static_cast<float>(target.Height));
  glUniform1i(_program.Uniform("u_pictures"), 0);
  glUniform1i(_program.Uniform("u_font"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _pictureTexture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_list.Vertices.size() * sizeof(UiVertex)),
               _list.Vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glEnableVertexAttribArray(ATTRIBUTE_POSITION);
  glEnableVertexAttribArray(ATTRIBUTE_COLOR);
  if (_modeAttribute >= 0) glEnableVertexAttribArray(static_cast<GLuint>(_modeAttribute));
  const size_t quads = _list.QuadCount();
  for (size_t first = 0; first < quads; first += QUADS_PER_DRAW) {
    const size_t count = std::min(QUADS_PER_DRAW, quads - first);
    const size_t base = first * 4 * sizeof(UiVertex);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(ATTRIBUTE_POSITION, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), at(offsetof(UiVertex, X)));
    glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), at(offsetof(UiVertex, R)));
    if (_modeAttribute >= 0) {
      glVertexAttribPointer(static_cast<GLuint>(_modeAttribute), 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                            at(offsetof(UiVertex, Mode)));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
  }
  glDisableVertexAttribArray(ATTRIBUTE_POSITION);
  glDisableVertexAttribArray(ATTRIBUTE_COLOR);
  if (_modeAttribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(_modeAttribute));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace quiver
