/*
 * Compiles and links GLSL shader pairs, and keeps per-program caches so that repeated uniform work
 * costs no GL call. Start leaves its GL objects in the pending fields; Finish checks the link and
 * either moves the pending program into _program or drops it. Uniform then looks up locations in
 * that program, and the setters compare each value with the last one recorded for its location
 * before uploading. Both caches describe the current _program only, so a successful Finish empties
 * them.
 */
#include "render/ShaderProgram.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace quiver {
namespace {

GLuint StartCompile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// Logs why shader did not compile; false when it did not.
bool ReportCompile(const std::string& name, GLuint shader, const char* kind) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so the message is a terminated, empty string when GL has no log.
  std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
  Log::Error("ShaderProgram '", name, "': the ", kind, " shader does not compile: ", message.data());
  return false;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  Forget();
  if (_program) glDeleteProgram(_program);
}

// Leaves _program alone, so a linked program goes on working while a new build is started or
// fails. Zeroing the ids makes a second call harmless.
void ShaderProgram::Forget() {
  if (_pending) glDeleteProgram(_pending);
  if (_vertex) glDeleteShader(_vertex);
  if (_fragment) glDeleteShader(_fragment);
  _pending = _vertex = _fragment = 0;
}

bool ShaderProgram::Build(const char* name, bool desktopGl, const std::string& defines, const char* vertex,
                          const char* fragment) {
  Start(name, desktopGl, defines, vertex, fragment);
  return Finish();
}

void ShaderProgram::Start(const char* name, bool desktopGl, const std::string& defines, const char* vertex,
                          const char* fragment) {
  Forget();
  _name = name;
  // The version line has to come before everything else in a GLSL source, so the caller's defines
  // follow it.
  const std::string prefix =
      desktopGl ? "#version 120\n#define lowp\n#define mediump\n#define highp\n" : "#version 100\n";
  // GLSL ES gives fragment shaders no default float precision, so one is declared ahead of the
  // defines and the body.
  const std::string fragmentPrefix = desktopGl ? "" : "precision mediump float;\n";
  _vertex = StartCompile(GL_VERTEX_SHADER, prefix + defines + vertex);
  _fragment = StartCompile(GL_FRAGMENT_SHADER, prefix + fragmentPrefix + defines + fragment);
  _pending = glCreateProgram();
  glAttachShader(_pending, _vertex);
  glAttachShader(_pending, _fragment);
  // Bindings take effect at the next link, so they precede glLinkProgram. Names that a shader
  // doesn't use are ignored, which lets one list serve every program.
  glBindAttribLocation(_pending, ATTRIBUTE_POSITION, "a_position");
  glBindAttribLocation(_pending, ATTRIBUTE_NORMAL, "a_normal");
  glBindAttribLocation(_pending, ATTRIBUTE_COLOR, "a_color");
  glBindAttribLocation(_pending, ATTRIBUTE_INSTANCE, "a_instance");
  // The particles' own second attribute takes the slot their program leaves free.
  glBindAttribLocation(_pending, ATTRIBUTE_NORMAL, "a_corner");
  glBindAttribLocation(_pending, ATTRIBUTE_INTERFACE_PLACE, "a_place");
  glBindAttribLocation(_pending, ATTRIBUTE_INTERFACE_TINT, "a_tint");
  glBindAttribLocation(_pending, ATTRIBUTE_INTERFACE_MODE, "a_mode");
  glLinkProgram(_pending);
}

bool ShaderProgram::Finish() {
  if (!_pending) return false;
  // The first question to GL waits for the compiler; asked only now, after every program has been
  // started, the driver may compile them side by side. The shaders' own status is asked only when
  // linking failed, to say which one and why.
  GLint ok = GL_FALSE;
  glGetProgramiv(_pending, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The fragment shader is asked about only if the vertex shader compiled, and the link log is
    // read only if both did, so one failure is logged.
    if (ReportCompile(_name, _vertex, "vertex") && ReportCompile(_name, _fragment, "fragment")) {
      char message[1024] = {};
      glGetProgramInfoLog(_pending, sizeof message, nullptr, message);
      Log::Error("ShaderProgram '", _name, "': linking failed: ", message);
    }
    Forget();
    return false;
  }
  if (_program) glDeleteProgram(_program);
  _program = _pending;
  // Must be cleared before Forget, which would otherwise delete the program just taken over.
  _pending = 0;
  Forget();  // the shaders: the linked program keeps what it needs
  _uniforms.clear();
  _sent.clear();
  return true;
}

GLint ShaderProgram::Uniform(const char* name) const {
  // The same literal as before is found with one comparison, not one a name known.
  for (const Known& known : _uniforms) {
    // The text is compared even when the pointers match, since a reused buffer may hold another
    // name at the same address.
    if (known.Literal == name && std::strcmp(known.Name.c_str(), name) == 0) return known.Location;
  }
  for (Known& known : _uniforms) {
    if (known.Name == name) {
      known.Literal = name;
      return known.Location;
    }
  }
  // A missing uniform gives -1, which is cached too; the setters skip negative locations.
  const GLint location = glGetUniformLocation(_program, name);
  _uniforms.push_back({name, name, location});
  return location;
}

// Compares bytes, not numbers: 0.0 and -0.0 count as different. On a difference it records the new
// values at once, so a caller that gets false must upload them. count may be at most 16, the size
// of Values.
bool ShaderProgram::Unchanged(GLint location, int count, const float* values) {
  const size_t bytes = static_cast<size_t>(count) * sizeof(float);
  for (Sent& sent : _sent) {
    if (sent.Location != location) continue;
    if (sent.Count == count && std::memcmp(sent.Values, values, bytes) == 0) return true;
    sent.Count = count;
    std::memcpy(sent.Values, values, bytes);
    return false;
  }
  Sent& sent = _sent.emplace_back();
  sent.Location = location;
  sent.Count = count;
  std::memcpy(sent.Values, values, bytes);
  return false;
}

void ShaderProgram::SetFloats(GLint location, int count, const float* v) {
  // The range checks run before Unchanged, so a rejected call leaves no record.
  if (location < 0 || count < 1 || count > 4 || Unchanged(location, count, v)) return;
  switch (count) {
    case 1:
      glUniform1f(location, v[0]);
      break;
    case 2:
      glUniform2f(location, v[0], v[1]);
      break;
    case 3:
      glUniform3f(location, v[0], v[1], v[2]);
      break;
    default:
      glUniform4f(location, v[0], v[1], v[2], v[3]);
      break;
  }
}

void ShaderProgram::SetMatrix(GLint location, const float* values) {
  if (location < 0 || Unchanged(location, 16, values)) return;
  glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

}  // namespace quiver
