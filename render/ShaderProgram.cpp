#include "render/ShaderProgram.h"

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
  const std::string prefix =
      desktopGl ? "#version 120\n#define lowp\n#define mediump\n#define highp\n" : "#version 100\n";
  const std::string fragmentPrefix = desktopGl ? "" : "precision mediump float;\n";
  _vertex = StartCompile(GL_VERTEX_SHADER, prefix + defines + vertex);
  _fragment = StartCompile(GL_FRAGMENT_SHADER, prefix + fragmentPrefix + defines + fragment);
  _pending = glCreateProgram();
  glAttachShader(_pending, _vertex);
  glAttachShader(_pending, _fragment);
  glBindAttribLocation(_pending, ATTRIBUTE_POSITION, "a_position");
  glBindAttribLocation(_pending, ATTRIBUTE_NORMAL, "a_normal");
  glBindAttribLocation(_pending, ATTRIBUTE_COLOR, "a_color");
  glBindAttribLocation(_pending, ATTRIBUTE_INSTANCE, "a_instance");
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
  _pending = 0;
  Forget();  // the shaders: the linked program keeps what it needs
  _uniforms.clear();
  return true;
}

GLint ShaderProgram::Uniform(const char* name) const {
  for (const auto& [known, location] : _uniforms) {
    if (known == name) return location;
  }
  const GLint location = glGetUniformLocation(_program, name);
  _uniforms.emplace_back(name, location);
  return location;
}

}  // namespace quiver
