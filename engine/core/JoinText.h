#pragma once
// JoinText: pieces of a message (text, numbers, characters, flags) written one after another, as a
// standard output stream would write them, without the stream: the game's log lines and messages
// are built on every host, and the stream's locale machinery would be a large part of the web
// page's download.
//
//   std::string line = JoinText("Level_", 3, " has ", 1.5f, " s left");   // "Level_3 has 1.5 s left"
//
// Numbers read as a stream writes them by default: integers in decimal, floating point with six
// significant digits ("%g": 0.1, 1e+06, inf, written by NumberText); bool as 1 or 0; char as the
// character.

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/NumberText.h"

namespace quiver {

namespace join_text_detail {

inline void Append(std::string& out, std::string_view text) { out.append(text); }
inline void Append(std::string& out, const char* text) { out.append(text ? text : "(null)"); }
inline void Append(std::string& out, char c) { out.push_back(c); }
inline void Append(std::string& out, signed char c) { out.push_back(static_cast<char>(c)); }
inline void Append(std::string& out, unsigned char c) { out.push_back(static_cast<char>(c)); }
inline void Append(std::string& out, bool flag) { out.push_back(flag ? '1' : '0'); }

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
         !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char>) void Append(std::string& out, T value) {
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, r.ptr);
}

template <class T>
requires std::is_floating_point_v<T>
void Append(std::string& out, T value) { AppendNumber(out, static_cast<double>(value), Notation::General, 6); }

template <class T>
requires std::is_enum_v<T>
void Append(std::string& out, T value) { Append(out, static_cast<std::underlying_type_t<T>>(value)); }

}  // namespace join_text_detail

// Writes the pieces onto the end of text that is already there, as JoinText writes them.
template <class... Parts>
void AppendText(std::string& out, const Parts&... parts) {
  (join_text_detail::Append(out, parts), ...);
}

template <class... Parts>
[[nodiscard]] std::string JoinText(const Parts&... parts) {
  std::string out;
  AppendText(out, parts...);
  return out;
}

}  // namespace quiver
