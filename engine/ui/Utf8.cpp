/*
 * Decodes UTF-8 by taking the sequence length from the lead byte, then checking the continuation
 * bytes and the finished value. A failed check moves the index by one byte only, so decoding
 * resumes at the very next byte and the loop over a whole text always ends.
 */
#include "engine/ui/Utf8.h"

namespace quiver {

// index must be below text.size(): the lead byte is read before any length check.
char32_t DecodeUtf8(std::string_view text, size_t& index) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) {
    ++index;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  // The smallest value that needs this length. Bytes C0 80 give 0, below 0x80, so both bytes
  // become replacements.
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
    least = 0x10000;
  } else {
    ++index;
    return REPLACEMENT_CHARACTER;
  }
  if (index + static_cast<size_t>(length) > text.size()) {
    ++index;
    return REPLACEMENT_CHARACTER;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(index + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++index;
      return REPLACEMENT_CHARACTER;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {  // overlong, too big, surrogate
    ++index;
    return REPLACEMENT_CHARACTER;
  }
  index += static_cast<size_t>(length);
  return cp;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // A code point takes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) out.push_back(DecodeUtf8(text, i));
  return out;
}

}  // namespace quiver
