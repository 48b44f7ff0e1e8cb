#pragma once
// UTF-8 decoding for labels. Broken sequences decode as U+FFFD, one per bad byte, and never read
// past the end of the text.

#include <cstddef>
#include <string_view>
#include <vector>

namespace quiver {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point starting at text[index] and moves index past it.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, size_t& index);
[[nodiscard]] std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace quiver
