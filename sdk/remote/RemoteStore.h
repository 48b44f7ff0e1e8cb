#pragma once
// The analytics service's remote-configuration store, run locally: text values by case-sensitive
// key, with the four typed getters the game reads its tuning through.
//
// Values come from layers, and a key is read from the highest layer that holds it:
//   (nothing)      every getter falls back to its default, so the game plays with an empty store
//   File           a JSON object of key -> value: "remote_config.json" in the data folder, or a
//                  file named on the command line
//   CommandLine    "--remote KEY=VALUE" pairs
//   PageQuery      the web page's URL query ("?EndOfLevelType=2&GameSpeed=9.5")
// Layers may be filled in any order; precedence comes from the layer, not from the order of calls.
//
// What it does not do: cache JSON settings or know any key's meaning (the game's RemoteConfigAPI
// does both), fetch anything over a network, or change while the game reads it unless a loader
// is called again.
//
// Use:
//   sdk::RemoteStore store;
//   store.LoadFile(dataDir + "/remote_config.json", /*required=*/false);
//   ApplyRemoteArguments(store, args);               // RemoteArguments.h
//   float speed = store.GetFloat("GameSpeed", 8.5f);
//
// Bad data never crashes and never reaches another key: a file that is not JSON, or a value of the
// wrong kind, is reported once in the log with the place and the fix and then left out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/KeyedList.h"
#include "engine/core/SaidOnce.h"

namespace quiver::sdk {

enum class RemoteSource { File = 0, CommandLine = 1, PageQuery = 2 };

class RemoteStore {
 public:
  // Getters (the parse rules are in RemoteValueParsing.h). An absent key, or a text the getter
  // cannot read, yields the default.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) const;

  [[nodiscard]] bool HasKey(std::string_view key) const;
  // The stored text of the highest layer holding key; nothing when no layer does.
  [[nodiscard]] std::optional<std::string> Find(std::string_view key) const;

  // Loading. Each loader adds to (and overrides within) its own layer.
  void Set(RemoteSource source, std::string_view key, std::string_view value);

  // Reads a JSON object of key -> value into the File layer. JSON strings are taken as their text,
  // numbers and booleans as their JSON text ("8.5", "true"); any other value is skipped with a
  // warning naming the key. A missing file is fine when not required (the data folder's default
  // file) and a warning when required (a file named on the command line). Returns whether the
  // file was read.
  bool LoadFile(const std::string& path, bool required);
  // The same for a JSON text already in memory; sourceName names it in warnings.
  bool LoadJsonText(std::string_view jsonText, std::string_view sourceName);

  // One "KEY=VALUE" pair into the CommandLine layer (split at the first "="; the value may be
  // empty). Returns false, with a warning, for a pair with no "=" or an empty key.
  bool ApplyCommandLinePair(std::string_view pair);

  // A page URL query ("?a=1&b=x%20y", see QueryString.h) into the PageQuery layer.
  void ApplyPageQuery(std::string_view query);

  void Clear(RemoteSource source);
  void ClearAll();

  // Names every key the store holds that is not among knownKeys (one no part of the game reads,
  // most likely a typo), each in one warning with where it was given and the known key it is
  // closest to. A key is named once for the store's life, however often this is called. The store
  // knows no keys itself: the game hands over its own list.
  void ReportUnknownKeys(std::span<const char* const> knownKeys) const;

 private:
  using Layer = KeyedList<std::string>;
  std::array<Layer, 3> _layers;
  std::string _fileName;  // the last file (or JSON text) read into the File layer, for warnings
  mutable SaidOnce _unknownReported;
};

}  // namespace quiver::sdk
