/*
 * Splits label text into text and sprite runs in one pass from left to right. Ordinary characters
 * gather in a pending string, which is flushed before each sprite and at the end, so reading order
 * holds and no empty text run appears.
 */
#include "engine/ui/RichText.h"

namespace quiver {
namespace {

constexpr std::string_view SPRITE_OPEN = "<sprite=";
constexpr size_t MAX_SPRITE_DIGITS = 3;

// The length of a well-formed sprite tag at text[at], or 0; its index goes to index.
size_t MatchSpriteTag(std::string_view text, size_t at, int& index) {
  if (text.substr(at, SPRITE_OPEN.size()) != SPRITE_OPEN) return 0;
  size_t i = at + SPRITE_OPEN.size();
  int value = 0;
  size_t digits = 0;
  // Stops after three digits, which also keeps value at 999 or below; a fourth digit then fails
  // the '>' test and the tag stays text.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < MAX_SPRITE_DIGITS) {
    value = value * 10 + (text[i] - '0');
    ++digits;
    ++i;
  }
  if (digits == 0 || i >= text.size() || text[i] != '>') return 0;
  index = value;
  return i + 1 - at;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text) {
  std::vector<RichTextRun> runs;
  std::string pending;
  size_t i = 0;
  while (i < text.size()) {
    int index = 0;
    if (text[i] == '<') {
      if (const size_t length = MatchSpriteTag(text, i, index); length > 0) {
        if (!pending.empty()) runs.push_back(RichTextRun::Plain(std::move(pending)));
        // A moved-from string has unspecified contents, so it is emptied before reuse.
        pending.clear();
        runs.push_back(RichTextRun::Sprite(index));
        i += length;
        continue;
      }
    }
    pending.push_back(text[i]);
    ++i;
  }
  if (!pending.empty()) runs.push_back(RichTextRun::Plain(std::move(pending)));
  return runs;
}

}  // namespace quiver
