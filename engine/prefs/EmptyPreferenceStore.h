#pragma once
// A preference store that holds nothing: every read finds nothing (the caller's default) and
// every change is dropped. What the page's World starts with, for the moment before its host
// installs local storage, in place of a memory store the page would carry for nothing.

#include "engine/prefs/PreferenceStore.h"

namespace quiver {

class EmptyPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view) const override { return false; }
  int32_t GetInt(std::string_view, int32_t defaultValue = 0) const override { return defaultValue; }
  std::string GetString(std::string_view, std::string_view defaultValue = "") const override {
    return std::string(defaultValue);
  }

  void SetInt(std::string_view, int32_t) override {}
  void SetString(std::string_view, std::string_view) override {}
  void DeleteKey(std::string_view) override {}
  void DeleteAll() override {}
};

}  // namespace quiver
