#include "sdk/analytics/JsonLinesFileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace quiver::sdk {

JsonLinesFileSink::JsonLinesFileSink(std::string path) : _path(std::move(path)) {}

JsonLinesFileSink::~JsonLinesFileSink() {
  if (_fd >= 0) ::close(_fd);
}

bool JsonLinesFileSink::Open(std::string& failure) {
  if (_fd >= 0) return true;
  _fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (_fd >= 0) return true;
  failure = std::string("cannot be opened for appending: ") + std::strerror(errno) +
            ". Check that the data folder exists and is writable";
  return false;
}

void JsonLinesFileSink::Failed(const std::string& failure) {
  ++_dropped;
  if (_failing) return;
  _failing = true;
  Log::Warning("Analytics file \"", _path, "\" ", failure, "; events are kept in memory only, and later ones ",
               "try the file again");
}

void JsonLinesFileSink::Write(const AnalyticsEvent&, std::string_view jsonLine) {
  std::string failure;
  if (!Open(failure)) {
    Failed(failure);
    return;
  }
  // One write call a line: O_APPEND puts it whole at the end, and a failure leaves at most this
  // line cut short, which the next line's leading break ends.
  std::string text;
  text.reserve(jsonLine.size() + 2);
  const size_t breakOwed = _cutShort ? 1 : 0;
  if (_cutShort) text += '\n';
  text += jsonLine;
  text += '\n';
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(_fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      // Nothing written: a break still owed stays owed. Otherwise the file now ends inside this
      // line, unless only the owed break got out.
      if (written > 0) _cutShort = written > breakOwed;
      Failed(std::string("could not be written: ") + std::strerror(error));
      return;
    }
    written += static_cast<size_t>(n);
  }
  _cutShort = false;
  if (_failing) Log::Info("Analytics file \"", _path, "\" is being written again");
  _failing = false;
}

}  // namespace quiver::sdk
