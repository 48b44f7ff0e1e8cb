#include "sdk/analytics/JsonLinesFileSink.h"

#include <utility>

#include "engine/core/Log.h"

namespace quiver::sdk {

JsonLinesFileSink::JsonLinesFileSink(std::string path) : _path(std::move(path)) {}

JsonLinesFileSink::~JsonLinesFileSink() {
  if (_file != nullptr) std::fclose(_file);
}

void JsonLinesFileSink::Write(const AnalyticsEvent&, std::string_view jsonLine) {
  if (_file == nullptr && !_failed) {
    _file = std::fopen(_path.c_str(), "ab");
    if (_file == nullptr) {
      _failed = true;
      Log::Warning("Analytics file \"", _path, "\" could not be opened for appending; events are kept ",
                   "in memory only. Check that the data folder exists and is writable.");
    }
  }
  if (_file == nullptr) return;
  std::fwrite(jsonLine.data(), 1, jsonLine.size(), _file);
  std::fputc('\n', _file);
  std::fflush(_file);
}

}  // namespace quiver::sdk
