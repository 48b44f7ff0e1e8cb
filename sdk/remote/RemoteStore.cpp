/*
 * Keeps remote values as text, one layer per source, and answers each read from the highest layer
 * that holds the key. The loaders turn JSON text, command-line pairs and a page query into calls
 * to Set. The typed getters go the other way, through Find and then a parser, so text of the wrong
 * kind shows up only when it is read. The numeric value of RemoteSource is the index into the
 * layers, which makes the enum's order the precedence. ReportUnknownKeys sees just the keys held
 * at the moment of the call, so it belongs after the loaders.
 */
#include "sdk/remote/RemoteStore.h"

#include <algorithm>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"
#include "sdk/remote/QueryString.h"
#include "sdk/remote/RemoteValueParsing.h"

namespace quiver::sdk {
namespace {

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits (insert, delete, replace) from one key to the other, letter case ignored.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the edit table is enough. Before pass i, row[j] holds the edits from the first i -
  // 1 characters of a to the first j of b; the starting row is j insertions into an empty text.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] must be saved before it is overwritten, because it is the diagonal for
      // column j + 1.
      const size_t above = row[j];
      const size_t replace = diagonal + (ToLowerAscii(a[i - 1]) == ToLowerAscii(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The known key a typo most likely meant: within a third of its length in edits (at least 1), or none.
std::string_view ClosestKey(std::string_view key, std::span<const char* const> knownKeys) {
  // Stays empty when no key is near enough, which the caller tests for. Otherwise it views the
  // caller's own key text, so that list must outlive the result.
  std::string_view best;
  // Starts one past the limit so that the strict comparison below admits the limit itself.
  // "GameSped" has 8 characters, so the limit is 2 and this starts at 3; "GameSpeed", 1 edit away,
  // is accepted. On a tie the earlier known key stays.
  size_t bestDistance = std::max<size_t>(1, key.size() / 3) + 1;
  for (const char* known : knownKeys) {
    const size_t distance = EditDistance(key, known);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = known;
    }
  }
  return best;
}

}  // namespace

std::optional<std::string> RemoteStore::Find(std::string_view key) const {
  for (auto layer = _layers.rbegin(); layer != _layers.rend(); ++layer) {
    // An empty text still counts as held. After "--remote GameSpeed=" the file's value is hidden,
    // and GetFloat yields its default rather than falling through to the lower layer.
    if (const std::string* value = layer->Find(key)) return *value;
  }
  return std::nullopt;
}

bool RemoteStore::HasKey(std::string_view key) const { return Find(key).has_value(); }

std::string RemoteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (auto text = Find(key)) return *text;
  return std::string{defaultValue};
}

int32_t RemoteStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto text = Find(key);
  if (!text) return defaultValue;
  return ParseRemoteInt(*text).value_or(defaultValue);
}

float RemoteStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto text = Find(key);
  if (!text) return defaultValue;
  return ParseRemoteFloat(*text).value_or(defaultValue);
}

bool RemoteStore::GetBool(std::string_view key, bool defaultValue) const {
  const auto text = Find(key);
  if (!text) return defaultValue;
  return ParseRemoteBool(*text).value_or(defaultValue);
}

void RemoteStore::Set(RemoteSource source, std::string_view key, std::string_view value) {
  _layers[static_cast<size_t>(source)].Set(key, std::string{value});
}

bool RemoteStore::LoadFile(const std::string& path, bool required) {
  // The page reads no files (ReadWholeFile answers "not built in" to every path there), so it
  // leaves the reading out and carries only the warning.
#ifndef __EMSCRIPTEN__
  const FileReadResult read = ReadWholeFile(path);
  // False can also mean the file was read but refused as JSON. LoadJsonText warns about that
  // whatever required says.
  if (read.Ok()) return LoadJsonText(read.Bytes, path);
#endif
  if (required) {
    Log::Warning("Remote config file \"", path, "\" could not be opened; check the path. ", "Playing without it.");
  }
  return false;
}

bool RemoteStore::LoadJsonText(std::string_view jsonText, std::string_view sourceName) {
  // Stored before parsing, so a refused text replaces the name too. ReportUnknownKeys prints this
  // one name for each key in the File layer, including keys that an earlier file supplied.
  _fileName = std::string{sourceName};
  std::string topKind;
  const bool parsed = ReadJsonMembers(jsonText, topKind, [&](const JsonMember& member) {
    if (member.Kind == "string" || member.Kind == "number" || member.Kind == "boolean") {
      Set(RemoteSource::File, member.Name, member.Value);
    } else {
      Log::Warning("Remote config \"", sourceName, "\": the value of \"", member.Name, "\" is a JSON ", member.Kind,
                   "; write it as a string (a JSON document inside quotes), ", "a number or a boolean. Skipped.");
    }
  });
  if (!parsed) {
    Log::Warning("Remote config \"", sourceName, "\" is not valid JSON; none of its values are used. ",
                 "Write one object of key to value, e.g. {\"GameSpeed\": \"9.5\"}.");
    return false;
  }
  if (topKind != "object") {
    Log::Warning("Remote config \"", sourceName, "\" holds a JSON ", topKind,
                 ", not an object of key to value; none of its values are used.");
    return false;
  }
  // True even when members were skipped or the object was empty; it speaks for the document, not
  // for its values.
  return true;
}

bool RemoteStore::ApplyCommandLinePair(std::string_view pair) {
  const size_t eq = pair.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    Log::Warning("--remote \"", pair, "\" is not KEY=VALUE; ignored. Example: --remote GameSpeed=9.5");
    return false;
  }
  // Cutting at the first "=" keeps later ones in the value: "A=b=c" stores "b=c" under "A". With
  // "A=" the second cut starts exactly at the end, which substr allows, and gives an empty value.
  Set(RemoteSource::CommandLine, pair.substr(0, eq), pair.substr(eq + 1));
  return true;
}

void RemoteStore::ApplyPageQuery(std::string_view query) {
  for (const auto& [key, value] : ParseQueryString(query)) {
    if (!key.empty()) Set(RemoteSource::PageQuery, key, value);
  }
}

// Leaves _fileName and the record of reported keys alone, so an unknown key loaded again after a
// clear is not reported a second time.
void RemoteStore::Clear(RemoteSource source) { _layers[static_cast<size_t>(source)].Clear(); }

void RemoteStore::ClearAll() {
  for (auto& layer : _layers) layer.Clear();
}

void RemoteStore::ReportUnknownKeys(std::span<const char* const> knownKeys) const {
  // Compares with letter case, while ClosestKey ignores it. "gamespeed" is therefore unknown, yet
  // lies 0 edits from "GameSpeed" and gets that suggestion.
  const auto isKnown = [knownKeys](std::string_view key) {
    return std::any_of(knownKeys.begin(), knownKeys.end(), [key](const char* known) { return key == known; });
  };
  // Keys in order, each with every layer that holds it.
  KeyedList<std::string> sources;
  for (size_t layer = 0; layer < _layers.size(); ++layer) {
    for (const auto& entry : _layers[layer]) {
      const std::string& key = entry.first;
      // Only keys reported by an earlier call are skipped here. Recording them inside this loop
      // would hide the second layer of a key given in two places.
      if (isKnown(key) || _unknownReported.Has(key)) continue;
      std::string* said = sources.Find(key);
      std::string& where = said ? *said : sources.Set(key, {});
      if (!where.empty()) where += " and ";
      switch (static_cast<RemoteSource>(layer)) {
        case RemoteSource::File:
          where += "in \"" + _fileName + "\"";
          break;
        case RemoteSource::CommandLine:
          where += "on the command line (--remote)";
          break;
        case RemoteSource::PageQuery:
          where += "in the page's address";
          break;
      }
    }
  }
  for (const auto& [key, where] : sources) {
    // Recorded once all the places are gathered; the member is mutable so that this const method
    // can do it.
    _unknownReported.First(key);
    const std::string_view closest = ClosestKey(key, knownKeys);
    if (closest.empty()) {
      Log::Warning("Remote key \"", key, "\" (given ", where, ") is not a key the game reads; it has no effect. ",
                   "Check its spelling against the game's remote keys.");
    } else {
      Log::Warning("Remote key \"", key, "\" (given ", where, ") is not a key the game reads; it has no effect. ",
                   "Did you mean \"", closest, "\"?");
    }
  }
}

}  // namespace quiver::sdk
