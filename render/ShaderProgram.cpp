#include "render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace quiver {
namespace {

GLuint Compile(const char* name, GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
  Log::Error("ShaderProgram '", name, "': the ", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
             " shader does not compile: ", message.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* name, bool desktopGl, const std::string& defines, const char* vertex,
                          const char* fragment) {
  const std::string prefix = desktopGl ? "#version 120\n#define lowp\n#define mediump\n#define highp\n" : "#version 100\n";
  const std::string fragmentPrefix = desktopGl ? "" : "precision mediump float;\n";
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, prefix + defines + vertex);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, prefix + fragmentPrefix + defines + fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, ATTRIBUTE_POSITION, "a_position");
  glBindAttribLocation(program, ATTRIBUTE_NORMAL, "a_normal");
  glBindAttribLocation(program, ATTRIBUTE_COLOR, "a_color");
  glBindAttribLocation(program, ATTRIBUTE_INSTANCE, "a_instance");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char message[1024] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    Log::Error("ShaderProgram '", name, "': linking failed: ", message);
    glDeleteProgram(program);
    return false;
  }
  if (_program) glDeleteProgram(_program);
  _program = program;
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
