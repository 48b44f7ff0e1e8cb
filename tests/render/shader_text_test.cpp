#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "render/ShaderText.h"

namespace quiver {
namespace {

std::string Short(std::string_view source) {
  std::string text(shader_text::Shorten(source, nullptr), '\0');
  shader_text::Shorten(source, text.data());
  return text;
}

// What the shipped shader text keeps: anything the compiler would read differently is a fault.
TEST(ShaderTextTest, DropsCommentsAndSpacesButNothingTheCompilerReads) {
  const struct {
    const char* Source;
    const char* Expected;
  } cases[] = {
      {"  float x = 1.0;  // a comment\n", "float x=1.0;"},
      {"vec3 a; /* one\n two */ vec3 b;", "vec3 a;vec3 b;"},
      {"uniform vec4 u_rows[BATCH * 4];", "uniform vec4 u_rows[BATCH*4];"},
      // Operators that would run into another one keep their space.
      {"x = a - -b; y = c + +d; z = e / /* c */ f;", "x=a- -b;y=c+ +d;z=e/f;"},
      {"x = a / *p;", "x=a/ *p;"},
      {"return clamp(d, 0.0, 1.0);\n}\n", "return clamp(d,0.0,1.0);}"},
      // Preprocessor lines stay whole, each on a line of its own, even after other code.
      {"#define F(x)  (x * 2.0)\nfloat y;", "#define F(x) (x * 2.0)\nfloat y;"},
      {"float a;\n  #define N 4\nfloat b;", "float a;\n#define N 4\nfloat b;"},
      {"#define LAST 1", "#define LAST 1\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Short(c.Source), c.Expected) << c.Source;
}

TEST(ShaderTextTest, IsCutWhileCompilingWithItsTerminatingZero) {
  static constexpr auto text = ShaderText([] { return "void main() {\n  gl_FragColor = vec4(1.0);  // white\n}\n"; });
  static_assert(text.View() == "void main(){gl_FragColor=vec4(1.0);}");
  EXPECT_STREQ(text.c_str(), "void main(){gl_FragColor=vec4(1.0);}");
}

}  // namespace
}  // namespace quiver
