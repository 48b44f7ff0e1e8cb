/*
 * Turns the command line into a SimOptions, or into one message about the first thing it cannot
 * accept. ParseSimOptions walks the arguments once, brings "--name value" and "--name=value" to
 * the same pair, and gives numbers to the small Parse helpers, which leave their outputs untouched
 * when they refuse a text. Rules that join two options wait until the walk is over, so the order
 * on the command line does not matter to them. GameArguments and Game then carry the result over
 * into the form the game takes.
 */
#include "game/sim/SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/content/level/AuthoredLevels.h"

namespace quiver::sim {
namespace {

// Accepts a decimal number from min to max, both included. The whole text has to be used up, so
// "12a" fails although strtoll reads 12 from it.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty()) return false;
  // strtoll reports a number too large for its type only through errno and never clears it, so an
  // old error has to be wiped first.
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
  // 18446744073709551615 is the largest seed that passes; one more sets errno to ERANGE and is
  // refused.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = value;
  return true;
}

// Seconds of 0 or more. The finite check refuses "inf" and "nan", which strtof reads as numbers,
// and values too large for a float, which it turns into infinity.
bool ParseSeconds(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0f) return false;
  out = value;
  return true;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// no number. Each side runs from 1 to 8192, and neither output is written unless both sides are
// good.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0;
  int64_t h = 0;
  if (!ParseInt(text.substr(0, x), 1, 8192, w) || !ParseInt(text.substr(x + 1), 1, 8192, h)) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

}  // namespace

// LevelFile, LevelDir and DataDir are not looked at here; SimRunner::Prepare is where they take
// effect.
GameOptions SimOptions::Game() const {
  GameOptions game;
  game.Levels = &BuildAuthoredLevel;  // the levels the player plays, as in the window
  game.Arguments = GameArguments();
  game.Ads = Ads.empty() ? DEFAULT_ADS : Ads;
  game.RatingAnswersItself = true;
  return game;
}

// Writes the remote settings back as command line words for the game to read, option and value as
// two separate entries. The pairs keep the order in which they were given.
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

// A repeated option replaces its earlier value, except --remote, whose pairs add up. On an error
// the options read so far stay in the result beside the message, so a caller has to look at Error
// first.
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
    // Only the first equals sign splits, so "--remote=SPEED=5" becomes the name "--remote" and the
    // value "SPEED=5". Words that do not start with two dashes are left whole.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    // Help does not end the walk: a bad option after it is still an error.
    if (name == "--help" || name == "-h") {
      o.Help = true;
      continue;
    }
    // Takes no value, so "--validate=1" does not match here and ends as an unknown option.
    if (name == "--validate" && !hasValue) {
      o.Validate = true;
      continue;
    }
    // Two spellings of one option; from here on, messages use the shorter one.
    if (name == "--levels-dir") name = "--level-dir";
    // Every other option takes a value.
    static constexpr std::string_view KNOWN[] = {
        "--levels", "--seed",       "--bot",  "--record",   "--replay",    "--level-file",
        "--level-dir", "--remote",  "--remote-config", "--ads", "--data-dir", "--report",
        "--screenshot", "--at",     "--size", "--time-limit", "--jobs", "--plot",
        "--memory-every"};
    // An option needs both an entry in KNOWN and a branch in the chain below: without the entry it
    // is refused here, and without the branch its value would be swallowed silently.
    bool known = false;
    for (std::string_view k : KNOWN) known = known || name == k;
    if (!known) return fail("unknown option '" + args[i] + "' (see --help)");
    if (!hasValue) {
      if (i + 1 >= args.size()) return fail(name + " needs a value after it");
      // Moves the index on, so the value is not read as an option in the next round. From here
      // args[i] is the value, no longer the option.
      value = args[++i];
    }

    int64_t number = 0;
    if (name == "--levels") {
      if (!ParseInt(value, 1, 1000000, number)) return fail("--levels wants a whole number of at least 1, got '" + value + "'");
      o.Levels = static_cast<int32_t>(number);
    } else if (name == "--seed") {
      uint64_t seed = 0;
      if (!ParseSeed(value, seed)) return fail("--seed wants a whole number from 0 to 18446744073709551615, got '" + value + "'");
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
      // An empty value has no equals sign, so the first test settles it and front() is never
      // called on an empty string. "KEY=" passes as a key with empty text; "=5" has no key and
      // fails.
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
    } else if (name == "--at") {
      float at = 0.0f;
      if (!ParseSeconds(value, at)) return fail("--at wants seconds of 0 or more, got '" + value + "'");
      o.ScreenshotAt = at;
    } else if (name == "--size") {
      // The width and height go straight into the options, which is fine because ParseSize writes
      // them only on success.
      if (!ParseSize(value, o.ScreenshotWidth, o.ScreenshotHeight)) {
        return fail("--size wants WIDTHxHEIGHT such as 540x960, got '" + value + "'");
      }
    } else if (name == "--jobs") {
      if (!ParseInt(value, 1, 1024, number)) return fail("--jobs wants a whole number of processes from 1 to 1024, got '" + value + "'");
      o.Jobs = static_cast<int32_t>(number);
    } else if (name == "--plot") {
      if (value.empty()) return fail("--plot wants the file to draw the picture in");
      o.PlotPath = value;
    } else if (name == "--memory-every") {
      if (!ParseInt(value, 1, 1000000, number)) return fail("--memory-every wants a whole number of levels of at least 1, got '" + value + "'");
      o.MemoryEvery = static_cast<int32_t>(number);
    } else if (name == "--time-limit") {
      // ParseSeconds lets 0 through, as --at needs, so the limit has to rule it out itself.
      if (!ParseSeconds(value, o.LevelTimeLimit) || o.LevelTimeLimit <= 0.0f) {
        return fail("--time-limit wants seconds above 0, got '" + value + "'");
      }
    }
  }

  // --at alone would name a moment with no file to write the picture to.
  if (o.ScreenshotAt && o.ScreenshotPath.empty()) return fail("--at needs --screenshot FILE");
  // Both only shape --validate; alone they would be ignored without a word.
  if (o.Jobs != 0 && !o.Validate) return fail("--jobs needs --validate (one run is one process)");
  if (!o.PlotPath.empty() && !o.Validate) return fail("--plot needs --validate (the picture draws its table)");
  // The trace is read before the run and the recording is written after it, so with one path the
  // replayed trace would be lost.
  if (!o.RecordPath.empty() && !o.ReplayPath.empty() && o.RecordPath == o.ReplayPath) {
    return fail("--record and --replay name the same file '" + o.RecordPath + "'; the recording would overwrite the trace");
  }
  return result;
}

// The neighbouring literals join into one constant string, which the caller must not free.
// Defaults and bot names are written out by hand, so a new bot has to be added here and in the
// --bot message above.
const char* SimUsage() {
  return "quiver-sim: plays the game with no window, at a fixed step of 1/60 s.\n"
         "  --levels N            play N levels in a row, as the game moves on (default 1)\n"
         "  --seed S              reseed the game's random source\n"
         "  --bot NAME            idle, straight, random, greedy, planner or mixed (a drawn one a level;\n"
         "                        default straight)\n"
         "  --record FILE         write the run's pointer events (frame and event, one a line)\n"
         "  --replay FILE         play a recorded pointer trace instead of a bot\n"
         "  --level-file F        build every level played from this level file\n"
         "  --level-dir DIR       read the authored level files from DIR\n"
         "  --remote KEY=VALUE    a remote setting (repeatable)\n"
         "  --remote-config PATH  remote settings from a JSON file\n"
         "  --ads MODE            how ads behave, e.g. pays, fails, rewarded=unavailable,interstitial=none\n"
         "                        (default closes-early: every ad ends by itself, no video pays)\n"
         "  --data-dir DIR        keep preferences and analytics in DIR (runs continue each other)\n"
         "  --report json         one JSON line per level played, on standard output\n"
         "  --screenshot FILE     write a PNG of the game ...\n"
         "  --at SECONDS          ... after this many seconds of the run (default: at the end)\n"
         "  --size WxH            screenshot size (default 540x960)\n"
         "  --time-limit SECONDS  game seconds a level may last before it counts as not finished (120)\n"
         "  --memory-every N      after every N-th level and the last, print resident memory on standard error\n"
         "  --validate            check levels 1 to 20 of --level-dir (or --levels-dir): each must exist and\n"
         "                        build; rides each with the planner, straight, greedy and 20 seeded random\n"
         "                        bots, and the whole game once per end of level; prints a table a level\n"
         "                        (planner seconds and arrows, straight and greedy outcomes, random wins)\n"
         "                        and a FAIL line per broken rule, exit 1 when any is broken\n"
         "  --jobs N              --validate's rides in N processes at once (default: one per processor)\n"
         "  --plot FILE           --validate also draws its table as an SVG picture in FILE\n";
}

}  // namespace quiver::sim
