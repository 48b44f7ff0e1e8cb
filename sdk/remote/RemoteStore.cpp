#include "sdk/remote/RemoteStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "sdk/remote/QueryString.h"
#include "sdk/remote/RemoteValueParsing.h"

namespace quiver::sdk {

std::optional<std::string> RemoteStore::Find(std::string_view key) const {
  for (auto layer = _layers.rbegin(); layer != _layers.rend(); ++layer) {
    if (auto it = layer->find(key); it != layer->end()) return it->second;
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
  _layers[static_cast<size_t>(source)].insert_or_assign(std::string{key}, std::string{value});
}

bool RemoteStore::LoadFile(const std::string& path, bool required) {
  const FileReadResult read = ReadWholeFile(path);
  if (!read.Ok()) {
    if (required) {
      Log::Warning("Remote config file \"", path, "\" could not be opened; check the path. ",
                   "Playing without it.");
    }
    return false;
  }
  return LoadJsonText(read.Bytes, path);
}

bool RemoteStore::LoadJsonText(std::string_view jsonText, std::string_view sourceName) {
  const nlohmann::json document = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    Log::Warning("Remote config \"", sourceName, "\" is not valid JSON; none of its values are used. ",
                 "Write one object of key to value, e.g. {\"GameSpeed\": \"9.5\"}.");
    return false;
  }
  if (!document.is_object()) {
    Log::Warning("Remote config \"", sourceName, "\" holds a JSON ", document.type_name(),
                 ", not an object of key to value; none of its values are used.");
    return false;
  }
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      Set(RemoteSource::File, key, value.get_ref<const std::string&>());
    } else if (value.is_number() || value.is_boolean()) {
      Set(RemoteSource::File, key, value.dump());
    } else {
      Log::Warning("Remote config \"", sourceName, "\": the value of \"", key, "\" is a JSON ",
                   value.type_name(), "; write it as a string (a JSON document inside quotes), ",
                   "a number or a boolean. Skipped.");
    }
  }
  return true;
}

bool RemoteStore::ApplyCommandLinePair(std::string_view pair) {
  const size_t eq = pair.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    Log::Warning("--remote \"", pair, "\" is not KEY=VALUE; ignored. Example: --remote GameSpeed=9.5");
    return false;
  }
  Set(RemoteSource::CommandLine, pair.substr(0, eq), pair.substr(eq + 1));
  return true;
}

void RemoteStore::ApplyPageQuery(std::string_view query) {
  for (const auto& [key, value] : ParseQueryString(query)) {
    if (!key.empty()) Set(RemoteSource::PageQuery, key, value);
  }
}

void RemoteStore::Clear(RemoteSource source) { _layers[static_cast<size_t>(source)].clear(); }

void RemoteStore::ClearAll() {
  for (auto& layer : _layers) layer.clear();
}

}  // namespace quiver::sdk
