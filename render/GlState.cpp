/*
 * Filters GL calls by comparing each wanted value with a record of the last one set. A setter
 * updates the record and then calls GL when the two differ; capabilities, attribute locations and
 * texture units outside the record go to GL every time. Pointer and texture calls first go through
 * the buffer and unit setters, because GL applies them to whatever is bound or active. The record
 * is only right while GL changes come through here or are followed by Forget or ForgetBuffer.
 */
#include "render/GlState.h"

#include <array>
#include <cstddef>

namespace quiver {
namespace {

// Sets a cached value: true when GL has to hear of it.
template <class T, class V>
bool Changes(T& cached, V wanted) {
  // Casting to the cached type keeps unknown distinct from real values: an empty optional differs
  // from any filled one, and a GLuint of 4294967295 widened to int64_t stays positive, so it
  // cannot equal -1.
  if (cached == static_cast<T>(wanted)) return false;
  cached = static_cast<T>(wanted);
  return true;
}

}  // namespace

// Clears the record only; GL itself keeps its state.
void GlState::Forget() { *this = GlState{}; }

void GlState::Set(GLenum capability, bool on) {
  int* cached = nullptr;
  switch (capability) {
    case GL_BLEND:
      cached = &_blend;
      break;
    case GL_DEPTH_TEST:
      cached = &_depthTest;
      break;
    case GL_CULL_FACE:
      cached = &_cullFace;
      break;
    case GL_POLYGON_OFFSET_FILL:
      cached = &_polygonOffsetFill;
      break;
    case GL_SCISSOR_TEST:
      cached = &_scissor;
      break;
    default:
      break;
  }
  // A capability without a cache slot leaves the pointer null and is sent to GL on every call.
  if (cached && !Changes(*cached, on ? 1 : 0)) return;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

void GlState::DepthMask(bool write) {
  if (Changes(_depthMask, write ? 1 : 0)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlState::DepthFunc(GLenum function) {
  if (Changes(_depthFunc, function)) glDepthFunc(function);
}

void GlState::BlendFunc(GLenum sourceColor, GLenum destinationColor, GLenum sourceAlpha, GLenum destinationAlpha) {
  const std::array<int64_t, 4> wanted{sourceColor, destinationColor, sourceAlpha, destinationAlpha};
  // The four factors are one setting: a change in one sends them all.
  if (wanted == _blendFunc) return;
  _blendFunc = wanted;
  glBlendFuncSeparate(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
}

void GlState::CullFace(GLenum face) {
  if (Changes(_cullFaceMode, face)) glCullFace(face);
}

void GlState::FrontFace(GLenum winding) {
  if (Changes(_frontFace, winding)) glFrontFace(winding);
}

void GlState::PolygonOffset(float factor, float units) {
  if (Changes(_polygonOffset, std::array<float, 2>{factor, units})) glPolygonOffset(factor, units);
}

void GlState::ClearColor(float red, float green, float blue, float alpha) {
  if (Changes(_clearColor, std::array<float, 4>{red, green, blue, alpha})) glClearColor(red, green, blue, alpha);
}

void GlState::ClearDepth(float depth) {
  if (Changes(_clearDepth, depth)) glClearDepthf(depth);
}

void GlState::Framebuffer(GLuint framebuffer) {
  if (Changes(_framebuffer, framebuffer)) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Changes(_viewport, Box{x, y, width, height})) glViewport(x, y, width, height);
}

void GlState::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Changes(_scissorBox, Box{x, y, width, height})) glScissor(x, y, width, height);
}

void GlState::UseProgram(GLuint program) {
  if (Changes(_program, program)) glUseProgram(program);
}

void GlState::BindArrayBuffer(GLuint buffer) {
  if (Changes(_arrayBuffer, buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlState::BindElementBuffer(GLuint buffer) {
  if (Changes(_elementBuffer, buffer)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void GlState::ForgetBuffer(GLuint buffer) {
  // GL can hand a deleted buffer's name to a new buffer. A pointer still marked known would then
  // match by name, and the call that attaches the new buffer would be skipped.
  for (Pointer& p : _pointers) {
    if (p.Buffer == buffer) p.Known = false;
  }
  if (_arrayBuffer == static_cast<int64_t>(buffer)) _arrayBuffer = UNKNOWN;
  if (_elementBuffer == static_cast<int64_t>(buffer)) _elementBuffer = UNKNOWN;
}

void GlState::Attributes(uint32_t mask, uint32_t mayStay) {
  // Arrays in mayStay keep their present state, on or off. With 0b0111 enabled, mask 0b0001 and
  // mayStay 0b0110, mask becomes 0b0111 and no call is made.
  if (_attributesKnown) mask |= _attributes & mayStay;
  // With nothing known, all seven low bits (127) count as changed, so every location is explicitly
  // enabled or disabled.
  const uint32_t change = _attributesKnown ? (mask ^ _attributes) : ((1u << MAX_ATTRIBUTES) - 1u);
  for (GLuint i = 0; i < MAX_ATTRIBUTES; ++i) {
    if ((change & (1u << i)) == 0) continue;
    if (mask & (1u << i))
      glEnableVertexAttribArray(i);
    else
      glDisableVertexAttribArray(i);
  }
  _attributesKnown = true;
  _attributes = mask;
}

void GlState::AttributePointer(GLuint buffer, GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                               uintptr_t offset) {
  if (index < MAX_ATTRIBUTES) {
    Pointer& p = _pointers[index];
    const Pointer wanted{buffer, size, type, normalized, stride, offset, true};
    // On a match this returns before binding, so callers cannot count on buffer being the bound
    // array buffer afterwards.
    if (p.Known && p.Buffer == buffer && p.Size == size && p.Type == type && p.Normalized == normalized &&
        p.Stride == stride && p.Offset == offset) {
      return;
    }
    p = wanted;
  }
  // glVertexAttribPointer captures the array buffer bound at that moment, so the bind has to come
  // first.
  BindArrayBuffer(buffer);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

void GlState::ActiveTexture(int unit) {
  if (Changes(_activeUnit, unit)) glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

void GlState::BindTexture(int unit, GLuint texture) {
  // Only units 0 and 1 have a slot in the record; textures on other units are bound every time.
  const bool tracked = unit >= 0 && unit < static_cast<int>(_textures.size());
  if (tracked && _textures[static_cast<size_t>(unit)] == static_cast<int64_t>(texture)) return;
  // glBindTexture acts on the active unit, so the unit is selected first.
  ActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (tracked) _textures[static_cast<size_t>(unit)] = texture;
}

}  // namespace quiver
