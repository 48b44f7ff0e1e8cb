/*
 * Turns the command line into a SimOptions record, and that record into the game's start-up
 * options. ParseSimOptions walks the arguments once, looks each name up in the flag table,
 * converts the value and finally tests combinations of options. The small parsers return false on
 * bad text and leave their outputs alone; the caller words the error. SimRunner later calls Game,
 * which calls GameArguments.
 */
#include "tools/sim/SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/content/level/AuthoredLevels.h"
#include "tools/sim/CommandLine.h"

namespace quiver::sim {
namespace {

// Both ends of the range are allowed. errno is cleared first because strtoll sets it on overflow
// but never resets it; the comparison with end refuses trailing characters, as in "10k".
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseSeed(const std::string& text, uint64_t& out) {
  // Digits only: strtoull would quietly accept a minus sign and wrap it around.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = value;
  return true;
}

bool ParseSeconds(const std::string& text, float& out) {
  // strtof reads nothing from an empty string and leaves end at its start, which is also its end,
  // so without this test "" would pass as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // isfinite refuses "nan" and "inf", which strtof reads, and numbers too large for a float, which
  // it returns as infinity.
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0f) return false;
  out = value;
  return true;
}

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0;
  int64_t h = 0;
  // "540x960" splits into "540" and "960"; "540x" fails on its empty second part and "1x2x3" on
  // "2x3". Both parts must parse before width or height is written.
  if (!ParseInt(text.substr(0, x), 1, 8192, w) || !ParseInt(text.substr(x + 1), 1, 8192, h)) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

}  // namespace

GameOptions SimOptions::Game() const {
  GameOptions game;
  game.Levels = &BuildAuthoredLevel;  // the levels the player plays, as in the window
  game.Arguments = GameArguments();
  game.Ads = Ads.empty() ? DEFAULT_ADS : Ads;
  game.RatingAnswersItself = true;
  return game;
}

// One pair "a=1" and the config path "r.json" give four strings: --remote, a=1, --remote-config,
// r.json.
std::vector<std::string> SimOptions::GameArguments() const {
  std::vector<std::string> args;
  for (const std::string& pair : RemotePairs) {
    args.emplace_back("--remote");
    args.push_back(pair);
  }
  if (!RemoteConfigPath.empty()) {
    args.emplace_back("--remote-config");
    args.push_back(RemoteConfigPath);
  }
  return args;
}

// Stops at the first bad argument and returns Error together with whatever was read by then, so
// check Ok() before using Options. A repeated option overwrites its earlier value, except
// --remote, which adds a pair.
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
  SimOptionsResult result;
  SimOptions& o = result.Options;
  auto fail = [&result](std::string message) {
    result.Error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--remote=KEY=VALUE" gives the name --remote and the value
    // KEY=VALUE.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name == "--help" || name == "-h") {
      o.Help = true;
      continue;
    }
    if (name == "--validate" && !hasValue) {
      o.Validate = true;
      continue;
    }
    if (name == "--levels-dir") name = "--level-dir";
    // Every other option of the runner takes a value.
    const CommandLineFlag* flag = FindFlag(name);
    if (!flag || !(flag->Programs & FOR_SIM) || flag->Value.empty())
      return fail("unknown option '" + args[i] + "' (see --help)");
    if (!hasValue) {
      if (i + 1 >= args.size()) return fail(name + " needs a value after it");
      // The next argument is taken whatever it looks like: in "--seed -1" the "-1" reaches
      // ParseSeed, which refuses it.
      value = args[++i];
    }

    int64_t number = 0;
    if (name == "--levels") {
      if (!ParseInt(value, 1, 1000000, number))
        return fail("--levels wants a whole number of at least 1, got '" + value + "'");
      o.Levels = static_cast<int32_t>(number);
    } else if (name == "--seed") {
      uint64_t seed = 0;
      if (!ParseSeed(value, seed))
        return fail("--seed wants a whole number from 0 to 18446744073709551615, got '" + value + "'");
      o.Seed = seed;
    } else if (name == "--bot") {
      if (value.empty()) return fail("--bot wants a name (idle, straight, random, greedy, planner, mixed)");
      o.Bot = value;
    } else if (name == "--record") {
      o.RecordPath = value;
    } else if (name == "--replay") {
      o.ReplayPath = value;
    } else if (name == "--level-file") {
      o.LevelFile = value;
    } else if (name == "--level-dir") {
      o.LevelDir = value;
    } else if (name == "--remote") {
      // An empty value as in "KEY=" is accepted, an empty key as in "=1" is not.
      if (value.find('=') == std::string::npos || value.front() == '=') {
        return fail("--remote wants KEY=VALUE, got '" + value + "'");
      }
      o.RemotePairs.push_back(value);
    } else if (name == "--remote-config") {
      o.RemoteConfigPath = value;
    } else if (name == "--ads") {
      o.Ads = value;
    } else if (name == "--data-dir") {
      o.DataDir = value;
    } else if (name == "--report") {
      if (value != "json") return fail("--report knows one format, json; got '" + value + "'");
      o.Report = ReportFormat::Json;
    } else if (name == "--screenshot") {
      o.ScreenshotPath = value;
    } else if (name == "--audio") {
      if (value.empty()) return fail("--audio wants the WAV file to write");
      o.AudioPath = value;
    } else if (name == "--at") {
      float at = 0.0f;
      if (!ParseSeconds(value, at)) return fail("--at wants seconds of 0 or more, got '" + value + "'");
      o.ScreenshotAt = at;
    } else if (name == "--size") {
      if (!ParseSize(value, o.ScreenshotWidth, o.ScreenshotHeight)) {
        return fail("--size wants WIDTHxHEIGHT such as 540x960, got '" + value + "'");
      }
    } else if (name == "--jobs") {
      if (!ParseInt(value, 1, 1024, number))
        return fail("--jobs wants a whole number of processes from 1 to 1024, got '" + value + "'");
      o.Jobs = static_cast<int32_t>(number);
    } else if (name == "--plot") {
      if (value.empty()) return fail("--plot wants the file to draw the picture in");
      o.PlotPath = value;
    } else if (name == "--memory-every") {
      if (!ParseInt(value, 1, 1000000, number))
        return fail("--memory-every wants a whole number of levels of at least 1, got '" + value + "'");
      o.MemoryEvery = static_cast<int32_t>(number);
    } else if (name == "--time-limit") {
      // ParseSeconds lets 0 through, which suits --at but not a limit, hence the second test.
      if (!ParseSeconds(value, o.LevelTimeLimit) || o.LevelTimeLimit <= 0.0f) {
        return fail("--time-limit wants seconds above 0, got '" + value + "'");
      }
    }
  }

  // Combinations are tested after the loop, so the order of the options doesn't matter.
  // ScreenshotAt is tested for presence, not value, so --at 0 needs a file too.
  if (o.ScreenshotAt && o.ScreenshotPath.empty()) return fail("--at needs --screenshot FILE");
  // Both only shape --validate; alone they would be ignored without a word.
  if (o.Jobs != 0 && !o.Validate) return fail("--jobs needs --validate (one run is one process)");
  if (!o.PlotPath.empty() && !o.Validate) return fail("--plot needs --validate (the picture draws its table)");
  if (!o.RecordPath.empty() && !o.ReplayPath.empty() && o.RecordPath == o.ReplayPath) {
    return fail("--record and --replay name the same file '" + o.RecordPath +
                "'; the recording would overwrite the trace");
  }
  return result;
}

const char* SimUsage() { return SimUsageText().c_str(); }

}  // namespace quiver::sim
