#pragma once
// The web preference store: every value in the browser's local storage, under "quiver:" + key, so
// progress survives reloads and the game shares the origin's storage with nothing else.
// Values are stored as text: "i:<integer>" or "s:<text>". Web build only.
//
// Each key is read from local storage once and kept (its text, or that it is absent): the game asks
// for some values every frame, and each read of local storage is a call out to the page. Writes go
// to local storage at once and to the kept copy, so the page is never the one that lags behind.
// An integer is kept read as well as its text: some are asked for every frame.

#ifdef __EMSCRIPTEN__
#include <functional>
#include <optional>
#include <string>

#include "engine/core/KeyedList.h"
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

 private:
  struct Known {
    std::optional<std::string> Text;
    std::optional<int32_t> Int;  // Text read as "i:<integer>", when it is one
  };
  static Known Keep(std::optional<std::string> text);

  // What is stored under key (its text absent when there is none); the reference holds until the
  // next read of a new key or write.
  const Known& Read(std::string_view key) const;

  mutable KeyedList<Known> _known;
};

}  // namespace quiver
#endif
