#pragma once
// ShaderProgram: a linked GLSL ES 1.00 program. Sources are written for GL ES 2 / WebGL 1; on a
// desktop GL 2.1 context the same sources compile as GLSL 1.20 (precision words defined away).
// A program that fails to compile logs the compiler's message and stays invalid; drawing with an
// invalid program draws nothing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/Gl.h"

namespace quiver {

// The attribute slots every program uses (bound before linking, so all programs agree; the
// particles' a_corner takes the normal's slot, which they leave free). The interface draws from
// slots of its own: they stay pointed at its buffer from frame to frame while the world's point at
// the meshes' pages.
enum VertexAttribute : GLuint {
  ATTRIBUTE_POSITION = 0,
  ATTRIBUTE_NORMAL = 1,
  ATTRIBUTE_COLOR = 2,
  ATTRIBUTE_INSTANCE = 3,
  ATTRIBUTE_INTERFACE_PLACE = 4,  // a_place: x, y in pixels; u, v
  ATTRIBUTE_INTERFACE_TINT = 5,   // a_tint
  ATTRIBUTE_INTERFACE_MODE = 6    // a_mode
};
constexpr uint32_t WORLD_ATTRIBUTES =
    1u << ATTRIBUTE_POSITION | 1u << ATTRIBUTE_NORMAL | 1u << ATTRIBUTE_COLOR | 1u << ATTRIBUTE_INSTANCE;
constexpr uint32_t INTERFACE_ATTRIBUTES =
    1u << ATTRIBUTE_INTERFACE_PLACE | 1u << ATTRIBUTE_INTERFACE_TINT | 1u << ATTRIBUTE_INTERFACE_MODE;

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // defines: lines such as "#define BATCH 64\n" placed before both sources.
  bool Build(const char* name, bool desktopGl, const std::string& defines, const char* vertex, const char* fragment);
  // Build in two halves, so several programs compile without waiting on each other: Start hands
  // the sources to GL and asks nothing back; Finish waits for the result (and logs a failure).
  void Start(const char* name, bool desktopGl, const std::string& defines, const char* vertex, const char* fragment);
  bool Finish();
  [[nodiscard]] bool Valid() const { return _program != 0; }
  [[nodiscard]] GLuint Id() const { return _program; }
  // A uniform's location, asked of GL once per name and kept: on the web every GL query is a call
  // out to the page, and the frame sets a dozen uniforms.
  [[nodiscard]] GLint Uniform(const char* name) const;
  // Uniform values stay in the program between draws and frames: these upload a value only when
  // it differs from the one this program last got at that location (the program must be in use).
  void SetFloats(GLint location, int count, const float* values);  // 1 to 4 floats: glUniform{1..4}f
  void SetMatrix(GLint location, const float* values);                // a 4 x 4, column by column

 private:
  void Forget();  // drops a started, unfinished build

  GLuint _program = 0;
  GLuint _pending = 0;  // started by Start, not yet finished
  GLuint _vertex = 0;
  GLuint _fragment = 0;
  std::string _name;
  struct Known {
    const char* Literal;  // the name as last asked for: callers pass the same literal every frame
    std::string Name;
    GLint Location;
  };
  mutable std::vector<Known> _uniforms;  // name -> location, for _program
  struct Sent {
    GLint Location;
    int Count;
    float Values[16];
  };
  std::vector<Sent> _sent;  // the values last uploaded, by location
  bool Unchanged(GLint location, int count, const float* values);
};

}  // namespace quiver
