#pragma once
// GlState: what the renderer and its passes last set in GL, so a call that would set the same
// value again is never made. On the web each GL call is a call out of the wasm into the page and
// through the browser's checks; a frame used to repeat most of its state at every pass.
//
//   GlState& gl = ...;                      // one per GL context, shared by everything that draws
//   gl.Set(GL_BLEND, true);                 // glEnable only if blending was off (or unknown)
//   gl.UseProgram(id); gl.BindArrayBuffer(buffer);
//   gl.Attributes(1u << ATTRIBUTE_POSITION | 1u << ATTRIBUTE_COLOR);  // exactly these arrays on
//   gl.Attributes(WORLD_ATTRIBUTES, INTERFACE_ATTRIBUTES);             // and the interface's as they are
//
// It starts knowing nothing (every first call goes to GL). Whoever changes GL state behind its back
// (a texture upload binding a texture, an offscreen picture binding its framebuffer) calls
// Forget() afterwards. Vertex attribute pointers are kept per array buffer, so pointing attributes
// at the mesh already pointed at costs nothing (not even binding its buffer).

#include <array>
#include <cstdint>
#include <optional>

#include "render/Gl.h"

namespace quiver {

class GlState {
 public:
  static constexpr int MAX_ATTRIBUTES = 7;  // the locations programs are linked with (ShaderProgram)

  void Forget();

  // GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL or GL_SCISSOR_TEST.
  void Set(GLenum capability, bool on);
  void DepthMask(bool write);
  void DepthFunc(GLenum function);
  void BlendFunc(GLenum sourceColor, GLenum destinationColor, GLenum sourceAlpha, GLenum destinationAlpha);
  void CullFace(GLenum face);
  void FrontFace(GLenum winding);
  void PolygonOffset(float factor, float units);
  // What glClear fills with (the frame's clear sets the same colour and depth every frame).
  void ClearColor(float red, float green, float blue, float alpha);
  void ClearDepth(float depth);
  void Framebuffer(GLuint framebuffer);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
  void UseProgram(GLuint program);
  void BindArrayBuffer(GLuint buffer);
  void BindElementBuffer(GLuint buffer);
  // The array buffer bound now was deleted or replaced: forget the pointers into it.
  void ForgetBuffer(GLuint buffer);
  // The attribute arrays of mask (bit i: location i) are enabled afterwards, those of mayStay
  // left as they are (a program does not read them; they point into live buffers), the rest
  // disabled. While the record knows nothing, mayStay are disabled too.
  void Attributes(uint32_t mask, uint32_t mayStay = 0);
  // glVertexAttribPointer into buffer (offset in bytes), which is bound only when the pointer has
  // to be set.
  void AttributePointer(GLuint buffer, GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                        uintptr_t offset);
  // Binds texture to unit (0, 1, ...). A texture already bound there costs nothing, and the active
  // unit stays whatever it was: call ActiveTexture before uploading into the unit's texture.
  void BindTexture(int unit, GLuint texture);
  void ActiveTexture(int unit);

 private:
  static constexpr int UNKNOWN = -1;
  struct Pointer {
    GLuint Buffer = 0;
    GLint Size = 0;
    GLenum Type = 0;
    bool Normalized = false;
    GLsizei Stride = 0;
    uintptr_t Offset = 0;
    bool Known = false;
  };

  // 0 off, 1 on, UNKNOWN: by capability
  int _blend = UNKNOWN, _depthTest = UNKNOWN, _cullFace = UNKNOWN, _polygonOffsetFill = UNKNOWN, _scissor = UNKNOWN;
  int _depthMask = UNKNOWN;
  int64_t _depthFunc = UNKNOWN, _cullFaceMode = UNKNOWN, _frontFace = UNKNOWN;
  std::array<int64_t, 4> _blendFunc{UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN};
  std::optional<std::array<float, 2>> _polygonOffset;
  std::optional<std::array<float, 4>> _clearColor;
  std::optional<float> _clearDepth;
  int64_t _framebuffer = UNKNOWN, _program = UNKNOWN, _arrayBuffer = UNKNOWN, _elementBuffer = UNKNOWN;
  using Box = std::array<GLint, 4>;  // x, y, width, height
  std::optional<Box> _viewport;
  std::optional<Box> _scissorBox;
  bool _attributesKnown = false;
  uint32_t _attributes = 0;
  std::array<Pointer, MAX_ATTRIBUTES> _pointers{};
  int _activeUnit = UNKNOWN;
  std::array<int64_t, 2> _textures{UNKNOWN, UNKNOWN};
};

}  // namespace quiver
