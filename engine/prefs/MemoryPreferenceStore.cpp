/*
 * Keeps integers and texts in one map. The setters go through Put and DeleteKey through Erase,
 * whose results tell whether the content changed; FilePreferenceStore calls those two directly to
 * skip rewriting its file when nothing did.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

#include <utility>

namespace quiver {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto found = _entries.find(key);
  if (found == _entries.end()) return defaultValue;
  // No conversion between kinds: a key that holds a text reads here as if it were missing, and
  // GetString treats an integer the same way.
  const int32_t* value = std::get_if<int32_t>(&found->second);
  return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = _entries.find(key);
  if (found == _entries.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void MemoryPreferenceStore::DeleteKey(std::string_view key) { Erase(key); }
void MemoryPreferenceStore::DeleteAll() { _entries.clear(); }

bool MemoryPreferenceStore::Put(std::string_view key, Value value) {
  const auto found = _entries.find(key);
  if (found == _entries.end()) {
    // The lookup works on the view itself; a string for the key is built only when the key is new.
    _entries.emplace(std::string(key), std::move(value));
    return true;
  }
  // Variants are equal only when kind and value both match, so replacing the integer 5 with the
  // text "5" counts as a change.
  if (found->second == value) return false;
  found->second = std::move(value);
  return true;
}

bool MemoryPreferenceStore::Erase(std::string_view key) {
  const auto found = _entries.find(key);
  if (found == _entries.end()) return false;
  _entries.erase(found);
  return true;
}

}  // namespace quiver
