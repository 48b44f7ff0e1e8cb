/*
 * Turns preference entries into text and back. Encode writes a tagged line per entry, with keys
 * and texts escaped; Decode splits at line feeds, passes the lines to DecodeLine and collects the
 * numbers of those that fail instead of stopping. Splitting before unescaping works because an
 * escaped field holds no raw tab or line feed, so those found are separators. A new tag or escape
 * has to be added to both directions.
 */
#include "engine/prefs/PreferenceFile.h"

#include <charconv>
#include <cstdint>

namespace quiver {

namespace {

constexpr char INT_TAG = 'i';
constexpr char TEXT_TAG = 's';

// The number must fill the whole field: "12x" stops early and fails, as do a leading plus or space
// and values outside int32_t, such as 2147483648.
bool ParseInt(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// One "tag<TAB>key<TAB>value" line into entries; false when it is not one.
bool DecodeLine(std::string_view line, MemoryPreferenceStore::Entries& entries) {
  // Three characters are the minimum: a tag and two tabs, which is an empty text under an empty
  // key.
  if (line.size() < 3 || line[1] != '\t') return false;
  const char tag = line[0];
  const std::string_view rest = line.substr(2);
  const size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) return false;
  std::string key;
  if (!PreferenceFile::Unescape(rest.substr(0, tab), key)) return false;
  // Only the first tab after the key separates; a further one stays in the field and makes its
  // parsing fail.
  const std::string_view field = rest.substr(tab + 1);
  if (tag == INT_TAG) {
    int32_t value = 0;
    if (!ParseInt(field, value)) return false;
    // Stored only once the value has parsed, so a bad line never disturbs an earlier entry. When a
    // key appears twice, the later good line wins, even with another tag.
    entries.insert_or_assign(std::move(key), value);
    return true;
  }
  if (tag == TEXT_TAG) {
    std::string value;
    if (!PreferenceFile::Unescape(field, value)) return false;
    entries.insert_or_assign(std::move(key), std::move(value));
    return true;
  }
  return false;
}

}  // namespace

std::string PreferenceFile::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      // The backslash needs its own escape, or a text holding a backslash and the letter t would
      // read back as a tab.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// On failure out keeps the part decoded so far, so callers must discard it.
bool PreferenceFile::Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t' || c == '\n' || c == '\r') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the character after the backslash; a backslash at the very end has none and is an
    // error.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '0':
        out += '\0';
        break;
      default:
        return false;
    }
  }
  return true;
}

std::string PreferenceFile::Encode(const MemoryPreferenceStore::Entries& entries) {
  std::string out(HEADER);
  out += '\n';
  for (const auto& [key, value] : entries) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
      out += INT_TAG;
      out += '\t';
      out += Escape(key);
      out += '\t';
      out += std::to_string(*number);
    } else {
      out += TEXT_TAG;
      out += '\t';
      out += Escape(key);
      out += '\t';
      out += Escape(std::get<std::string>(value));
    }
    out += '\n';
  }
  return out;
}

PreferenceFileContent PreferenceFile::Decode(std::string_view text) {
  PreferenceFileContent content;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    ++lineNumber;
    const size_t end = text.find('\n', start);
    const bool cutShort = end == std::string_view::npos;
    // Only the line feed is cut off. A carriage return before it stays in the line, so a file
    // saved with CRLF line ends has every line reported as damaged.
    const std::string_view line = text.substr(start, cutShort ? std::string_view::npos : end - start);
    start = cutShort ? text.size() : end + 1;
    if (lineNumber == 1) {
      if (!cutShort && line == HEADER) continue;
      content.DamagedLines.push_back(1);
      // Without its header the first line may still be a value that survived.
      if (!cutShort) DecodeLine(line, content.Entries);
      continue;
    }
    // A blank line fails to decode too and is listed; numbering goes on past bad lines, so the
    // numbers match the file.
    if (cutShort || !DecodeLine(line, content.Entries)) content.DamagedLines.push_back(lineNumber);
  }
  if (lineNumber == 0) content.DamagedLines.push_back(1);  // an empty file has lost its header
  return content;
}

}  // namespace quiver
