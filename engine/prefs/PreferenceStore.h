#pragma once
// The key-value preference store: integers and texts by key, persisted by a backend.
// Reads of an absent key (or of a key holding the other kind of value) return the caller's default.
// Every change is handed to the backend at once; a backend decides how it persists.
//
// Backends: MemoryPreferenceStore (tests), FilePreferenceStore (desktop; one file, atomic writes),
// and on the web a local-storage backend in host/web.

#include <cstdint>
#include <string>
#include <string_view>

namespace quiver {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
};

}  // namespace quiver
