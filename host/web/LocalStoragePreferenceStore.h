#pragma once
// The web preference store: every value in the browser's local storage, under "quiver:" + key, so
// progress survives reloads and the game shares the origin's storage with nothing else.
// Values are stored as text: "i:<integer>" or "s:<text>". Web build only.

#ifdef __EMSCRIPTEN__
#include "engine/prefs/PreferenceStore.h"

namespace quiver {

class LocalStoragePreferenceStore : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
};

}  // namespace quiver
#endif
