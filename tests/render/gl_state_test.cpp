// The GL state record on a real context: which attribute arrays it leaves on, and when a pointer
// costs a buffer bind. Read back from GL, not from the record.

#include <gtest/gtest.h>

#include <memory>

#include "host/headless/OffscreenGlContext.h"
#include "render/Gl.h"
#include "render/GlState.h"
#include "render/ShaderProgram.h"

namespace quiver {
namespace {

uint32_t EnabledArrays() {
  uint32_t mask = 0;
  for (GLuint i = 0; i < GlState::MAX_ATTRIBUTES; ++i) {
    GLint on = 0;
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    if (on) mask |= 1u << i;
  }
  return mask;
}

GLint Bound(GLenum binding) {
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return name;
}

TEST(GlStateTest, ArraysThatMayStayOnStayOnOnlyWhileTheRecordKnowsThem) {
  std::unique_ptr<OffscreenGlContext> gl = OffscreenGlContext::Create();
  if (!gl) GTEST_SKIP() << "no offscreen GL on this machine";
  gl->MakeCurrent();
  GlState state;
  const struct {
    const char* Step;
    bool ForgetFirst;
    uint32_t On;
    uint32_t MayStay;
    uint32_t Expected;
  } steps[] = {
      {"the world's arrays, from nothing", true, WORLD_ATTRIBUTES, INTERFACE_ATTRIBUTES, WORLD_ATTRIBUTES},
      {"the interface's: the world's stay", false, INTERFACE_ATTRIBUTES, WORLD_ATTRIBUTES,
       WORLD_ATTRIBUTES | INTERFACE_ATTRIBUTES},
      {"the world's again: nothing goes off", false, WORLD_ATTRIBUTES, INTERFACE_ATTRIBUTES,
       WORLD_ATTRIBUTES | INTERFACE_ATTRIBUTES},
      {"exactly one array", false, 1u << ATTRIBUTE_POSITION, 0, 1u << ATTRIBUTE_POSITION},
      {"after Forget nothing may stay that was not asked for", true, INTERFACE_ATTRIBUTES, WORLD_ATTRIBUTES,
       INTERFACE_ATTRIBUTES},
  };
  for (const auto& s : steps) {
    if (s.ForgetFirst) {
      // Behind the record's back, as a host might: every array on.
      for (GLuint i = 0; i < GlState::MAX_ATTRIBUTES; ++i) glEnableVertexAttribArray(i);
      state.Forget();
    }
    state.Attributes(s.On, s.MayStay);
    EXPECT_EQ(EnabledArrays(), s.Expected) << s.Step;
  }
}

TEST(GlStateTest, APointerAlreadySetBindsNothingAndAMovedOneBindsItsBuffer) {
  std::unique_ptr<OffscreenGlContext> gl = OffscreenGlContext::Create();
  if (!gl) GTEST_SKIP() << "no offscreen GL on this machine";
  gl->MakeCurrent();
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  GlState state;
  state.AttributePointer(buffers[0], ATTRIBUTE_POSITION, 3, GL_FLOAT, false, 32, 0);
  EXPECT_EQ(Bound(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffers[0]));
  state.BindArrayBuffer(buffers[1]);
  // The same pointer again: the other buffer stays bound.
  state.AttributePointer(buffers[0], ATTRIBUTE_POSITION, 3, GL_FLOAT, false, 32, 0);
  EXPECT_EQ(Bound(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffers[1]));
  // Moved within its buffer, or into another: GL hears of it, from the right buffer.
  const struct {
    GLuint Buffer;
    uintptr_t Offset;
  } moves[] = {{buffers[0], 12}, {buffers[1], 12}, {buffers[0], 12}};
  for (const auto& m : moves) {
    state.AttributePointer(m.Buffer, ATTRIBUTE_POSITION, 3, GL_FLOAT, false, 32, m.Offset);
    GLint from = 0;
    glGetVertexAttribiv(ATTRIBUTE_POSITION, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &from);
    EXPECT_EQ(from, static_cast<GLint>(m.Buffer)) << "offset " << m.Offset;
    void* at = nullptr;
    glGetVertexAttribPointerv(ATTRIBUTE_POSITION, GL_VERTEX_ATTRIB_ARRAY_POINTER, &at);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(at), m.Offset);
  }
  glDeleteBuffers(2, buffers);
}

}  // namespace
}  // namespace quiver
