#pragma once
// The engine's one log. Lines go to standard error (and, on the web, to the browser console) and to
// any capture that is open, so tests can check the exact lines the game writes.
//
//   Log::Info("Loaded ", name);           // pieces are joined as JoinText joins them
//   LogCapture capture;                    // collects every line while it lives
//   EXPECT_TRUE(capture.Contains("Loaded Level_1"));
//
// Not thread-safe: like everything in the game, it is used from the main loop only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JoinText.h"

namespace quiver {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  template <class... Parts>
  static void Debug(const Parts&... parts) {
    Write(LogLevel::Debug, Join(parts...));
  }
  template <class... Parts>
  static void Info(const Parts&... parts) {
    Write(LogLevel::Info, Join(parts...));
  }
  template <class... Parts>
  static void Warning(const Parts&... parts) {
    Write(LogLevel::Warning, Join(parts...));
  }
  template <class... Parts>
  static void Error(const Parts&... parts) {
    Write(LogLevel::Error, Join(parts...));
  }

  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are not printed (captures still see them). Default: Info.
  static void SetPrintLevel(LogLevel level);
  static LogLevel PrintLevel();

 private:
  template <class... Parts>
  static std::string Join(const Parts&... parts) {
    return JoinText(parts...);
  }
};

#ifndef __EMSCRIPTEN__
// Collects every log line written while it is alive. Captures nest; each sees every line. For tests
// and tools: the page has none, so its log carries no capturing.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  bool Contains(std::string_view text) const;  // a line equal to text
  bool ContainsSubstring(std::string_view part) const;
  int Count(LogLevel level) const;
  void Clear() { _lines.clear(); }

  // While quiet, captured lines are not printed (for tests that provoke expected errors).
  void SetQuiet(bool quiet) { _quiet = quiet; }
  bool Quiet() const { return _quiet; }

 private:
  friend class Log;
  std::vector<LogLine> _lines;
  bool _quiet = false;
};
#endif

}  // namespace quiver
