#pragma once
// Rich text of the game's labels: plain text with inline pictures written as "<sprite=N>", N a
// decimal index into the label's InlineSprites ("<sprite=0>" is the coin). The text is split into
// runs, text and sprite, in reading order; neighbouring text is one run.
//
// Anything that is not exactly "<sprite=" + 1 to 3 digits + ">" stays text as written: "<sprite>",
// "<sprite=x>", "<sprite=0" at the end, "<b>", a lone "<".

#include <string>
#include <string_view>
#include <vector>

namespace quiver {

struct RichTextRun {
  enum class Kind { Text, Sprite };
  Kind Type = Kind::Text;
  std::string Text;      // the text of a text run (UTF-8), empty for a sprite
  int SpriteIndex = -1;  // the index of a sprite run

  [[nodiscard]] static RichTextRun Plain(std::string text) { return {Kind::Text, std::move(text), -1}; }
  [[nodiscard]] static RichTextRun Sprite(int index) { return {Kind::Sprite, {}, index}; }
  friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

[[nodiscard]] std::vector<RichTextRun> ParseRichText(std::string_view text);

}  // namespace quiver
