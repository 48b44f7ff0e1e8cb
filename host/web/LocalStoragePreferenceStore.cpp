/*
 * Keeps preferences in the browser's local storage, with a copy in memory in front of it. The
 * getters go through Read, which calls the page only for a key not yet in _known; the setters
 * write to the page and then replace the kept copy. A two-character prefix on the stored text
 * tells integers from strings, so a value read as the wrong type gives the caller's default. C++
 * reaches the page through the small JavaScript functions at the top.
 */
#include "host/web/LocalStoragePreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Local storage may be missing or refuse writes (private windows, full quota): reads then find
// nothing and writes are dropped, and the game plays on.
// clang-format off
EM_JS(char*, quiver_storage_get, (const char* key), {
  try {
    const value = window.localStorage.getItem("quiver:" + UTF8ToString(key));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    // The text is copied to the C++ heap, with one byte more for the closing null. The caller owns
    // it and must free it.
    const buffer = _malloc(size);
    stringToUTF8(value, buffer, size);
    return buffer;
  } catch (e) { return 0; }
});
// clang-format on
// clang-format off
EM_JS(void, quiver_storage_set, (const char* key, const char* value), {
  try { window.localStorage.setItem("quiver:" + UTF8ToString(key), UTF8ToString(value)); }
  catch (e) { console.warn("Preferences: local storage refused " + UTF8ToString(key) + ": " + e); }
});
// clang-format on
// clang-format off
EM_JS(void, quiver_storage_remove, (const char* key), {
  try { window.localStorage.removeItem("quiver:" + UTF8ToString(key)); } catch (e) {}
});
// clang-format on
// clang-format off
EM_JS(void, quiver_storage_clear, (), {
  try {
    // Keys are gathered first and removed afterwards, because removing one during the walk would
    // shift the indexes and skip others.
    const ours = [];
    for (let i = 0; i < window.localStorage.length; i++) {
      const k = window.localStorage.key(i);
      if (k && k.startsWith("quiver:")) ours.push(k);
    }
    ours.forEach((k) => window.localStorage.removeItem(k));
  } catch (e) {}
});
// clang-format on

namespace quiver {

LocalStoragePreferenceStore::Known LocalStoragePreferenceStore::Keep(std::optional<std::string> text) {
  Known known;
  if (text && text->rfind("i:", 0) == 0) {
    char* end = nullptr;
    const long long parsed = std::strtoll(text->c_str() + 2, &end, 10);
    // Accepts a number only if there are digits, nothing follows them and it fits 32 bits. "i:42"
    // gives 42; "i:", "i:42x" and "i:3000000000" give no Int, so GetInt falls back to its default
    // while HasKey still says yes.
    if (end != text->c_str() + 2 && *end == '\0' && parsed >= INT32_MIN && parsed <= INT32_MAX) {
      known.Int = static_cast<int32_t>(parsed);
    }
  }
  known.Text = std::move(text);
  return known;
}

const LocalStoragePreferenceStore::Known& LocalStoragePreferenceStore::Read(std::string_view key) const {
  if (const Known* known = _known.Find(key)) return *known;
  // A string_view need not end in a null, and the page's side reads up to one, so the key is
  // copied.
  const std::string k(key);
  std::optional<std::string> text;
  if (char* value = quiver_storage_get(k.c_str())) {
    text = value;
    std::free(value);
  }
  // Absence is kept too, so a missing key costs one call to the page and not one per read.
  return _known.Set(key, Keep(std::move(text)));
}

bool LocalStoragePreferenceStore::HasKey(std::string_view key) const { return Read(key).Text.has_value(); }

int32_t LocalStoragePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return Read(key).Int.value_or(defaultValue);
}

std::string LocalStoragePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::optional<std::string>& value = Read(key).Text;
  // The prefix keeps text that looks like an integer apart: "i:5" set as a string is stored as
  // "s:i:5" and comes back as "i:5".
  if (!value || value->rfind("s:", 0) != 0) return std::string(defaultValue);
  return value->substr(2);
}

void LocalStoragePreferenceStore::SetInt(std::string_view key, int32_t value) {
  std::string text = "i:" + std::to_string(value);
  quiver_storage_set(std::string(key).c_str(), text.c_str());
  // Kept even if the page refused the write, so the value holds for as long as this store does.
  // The text is moved only now, after the page has read it.
  _known.Set(key, Known{std::move(text), value});
}

void LocalStoragePreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::string text = "s:" + std::string(value);
  quiver_storage_set(std::string(key).c_str(), text.c_str());
  _known.Set(key, Known{std::move(text), std::nullopt});
}

void LocalStoragePreferenceStore::DeleteKey(std::string_view key) {
  quiver_storage_remove(std::string(key).c_str());
  // An empty entry records that the key is absent, so the next read need not ask the page.
  _known.Set(key, Known{});
}

void LocalStoragePreferenceStore::DeleteAll() {
  quiver_storage_clear();
  // Forgets everything, absent keys included, so the next read of any key asks the page again.
  _known.Clear();
}

}  // namespace quiver
#endif
