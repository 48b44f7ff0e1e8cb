#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// One line to the page: information to the console, warnings and errors through the page's
// Module.printErr. The line goes as it is, so the download carries no formatting code.
// clang-format off
EM_JS(void, quiver_log_line, (int problem, const char* line), {
  const text = UTF8ToString(line);
  if (problem) err(text); else console.log(text);
});
// clang-format on
#endif

namespace quiver {
namespace {

#ifndef __EMSCRIPTEN__
// The open captures, innermost last. A plain static: the log is main-loop only.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
#endif

LogLevel& PrintLevelRef() {
  static LogLevel level = LogLevel::Info;
  return level;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "[debug] ";
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
#ifndef __EMSCRIPTEN__
  bool quiet = false;
  for (LogCapture* capture : Captures()) {
    capture->_lines.push_back({level, std::string(text)});
    quiet = quiet || capture->_quiet;
  }
  if (quiet) return;
#endif
  if (level < PrintLevelRef()) return;
  std::string line = std::string(Prefix(level)).append(text);
#ifdef __EMSCRIPTEN__
  quiver_log_line(level >= LogLevel::Warning ? 1 : 0, line.c_str());
#else
  // The line as it is, in one write: nothing in it is left to format.
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
#endif
}

void Log::SetPrintLevel(LogLevel level) { PrintLevelRef() = level; }
LogLevel Log::PrintLevel() { return PrintLevelRef(); }

#ifndef __EMSCRIPTEN__
LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = Captures();
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& line) { return line.text == text; });
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
  return std::any_of(_lines.begin(), _lines.end(),
                     [&](const LogLine& line) { return line.text.find(part) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}
#endif

}  // namespace quiver
