#pragma once
// A preference store that lives in memory only: the backend of tests and the working copy the file
// backend keeps of its file.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/PreferenceStore.h"

namespace quiver {

class MemoryPreferenceStore : public PreferenceStore {
 public:
  // A stored value is either an integer or a text; each key holds one kind at a time.
  using Value = std::variant<int32_t, std::string>;
  // Sorted by key, so that anything written from it comes out in the same order every time.
  using Entries = std::map<std::string, Value, std::less<>>;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;

  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const Entries& All() const { return _entries; }
  // Sets a key and tells whether anything changed (false when it already held exactly this value).
  bool Put(std::string_view key, Value value);
  // Removes a key and tells whether it was there.
  bool Erase(std::string_view key);

 private:
  Entries _entries;
};

}  // namespace quiver
