#pragma once
// ShaderText: GLSL sources stay written to be read (comments, indentation, one statement a line),
// and the game ships them without comments and with only the spaces the compiler needs. The cut
// is made while the game is compiled, so the page carries the short text only.
//
//   constexpr auto VERTEX = ShaderText([] { return R"( ... GLSL ... )"; });
//   glShaderSource(shader, 1, &text, nullptr);  // text = VERTEX.c_str()
//
// Kept: one space between two characters that would otherwise run together into one word or one
// operator ("float x", "a - -b"), and every preprocessor line whole (its spaces cut to one) on a
// line of its own.

#include <array>
#include <cstddef>
#include <string_view>

namespace quiver {
namespace shader_text {

constexpr bool WordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

constexpr bool OperatorCharacter(char c) { return std::string_view("+-*/%=<>!&|^~?:").find(c) != std::string_view::npos; }

// Whether a space between a and b has to stay (a word after a word, an operator after an operator).
constexpr bool RunTogether(char a, char b) {
  return (WordCharacter(a) && WordCharacter(b)) || (OperatorCharacter(a) && OperatorCharacter(b));
}

// Writes the short text of source into out (nothing is written when out is null) and returns its
// length, without a terminating zero.
constexpr size_t Shorten(std::string_view source, char* out) {
  size_t length = 0;
  const auto put = [&](char c) {
    if (out) out[length] = c;
    ++length;
  };
  char last = '\n';  // the last character written; a line's start at first
  bool space = false;  // whitespace (or a comment) stood since the last character written
  bool directive = false;  // inside a preprocessor line
  for (size_t i = 0; i < source.size();) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && next == '*') {
      const size_t end = source.find("*/", i + 2);
      i = end == std::string_view::npos ? source.size() : end + 2;
      space = true;
      continue;
    }
    ++i;
    if (c == '\n' && directive) {
      put('\n');
      last = '\n';
      directive = false;
      space = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = true;
      continue;
    }
    if (c == '#' && !directive) {
      if (last != '\n') put('\n');
      directive = true;
    } else if (space && (directive ? last != '\n' : RunTogether(last, c))) {
      put(' ');
    }
    space = false;
    put(c);
    last = c;
  }
  if (directive) put('\n');
  return length;
}

template <size_t N>
struct Text {
  std::array<char, N> Characters{};  // the short text and its terminating zero
  [[nodiscard]] constexpr const char* c_str() const { return Characters.data(); }
  [[nodiscard]] constexpr std::string_view View() const { return {Characters.data(), N - 1}; }
};

}  // namespace shader_text

// source: a lambda without captures returning the GLSL literal.
template <class Source>
consteval auto ShaderText(Source) {
  constexpr std::string_view source = Source{}();
  shader_text::Text<shader_text::Shorten(source, nullptr) + 1> text{};
  shader_text::Shorten(source, text.Characters.data());
  return text;
}

}  // namespace quiver
