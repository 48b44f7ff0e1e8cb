#pragma once
// The text format of the preferences file: one header line, then one value per line.
//
//   quiver-preferences 1
//   i<TAB>Coins<TAB>250
//   s<TAB>LastUpgradeType<TAB>arrow
//
// Keys and texts escape backslash, tab, line feed, carriage return and NUL as \\ \t \n \r \0, so
// every value sits on one line and a damaged file can still be read line by line: each line that
// does not parse is skipped and counted, every other line is kept. The writer ends every line with a
// line feed, so a last line without one was cut short and is not trusted.

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace quiver {

struct PreferenceFileContent {
  MemoryPreferenceStore::Entries Entries;
  // 1-based numbers of the lines that could not be read (line 1 when the header is wrong or missing).
  std::vector<int> DamagedLines;

  bool Damaged() const { return !DamagedLines.empty(); }
};

class PreferenceFile {
 public:
  static constexpr std::string_view HEADER = "quiver-preferences 1";

  static std::string Encode(const MemoryPreferenceStore::Entries& entries);
  static PreferenceFileContent Decode(std::string_view text);

  static std::string Escape(std::string_view text);
  // False when the text holds a raw tab or line break or an unknown escape.
  static bool Unescape(std::string_view text, std::string& out);
};

}  // namespace quiver
