/*
 * Holds the one table of command-line options and derives everything else from it. FindFlag looks
 * up a row by name, SimUsageText lays out the headless runner's help, and WindowFlagList joins the
 * window's options into one line. Each row's program bits decide which of the two texts it appears
 * in, so a new option needs no edit in these functions. The table is constant, which keeps
 * pointers to its rows valid for the life of the program.
 */
#include "tools/sim/CommandLine.h"

#include <algorithm>
#include <array>

#include "game/content/InstallGame.h"
#include "sdk/remote/RemoteArguments.h"

namespace quiver::sim {
namespace {

constexpr uint8_t BOTH = FOR_SIM | FOR_WINDOW;
// The help's later lines start under the first line's text.
#define MORE "\n                        "

// Row order is the order of both generated texts. An empty help text keeps a row out of the usage
// but not out of the lookup, as with the second spelling of the level directory. The help of --at
// continues the sentence begun by --screenshot, so those two rows must stay next to each other.
constexpr std::array<CommandLineFlag, 31> FLAGS = {{
    {"--levels", "N", BOTH, WindowRoute::Replay, "play N levels in a row, as the game moves on (default 1)"},
    {"--seed", "S", FOR_SIM, WindowRoute::None, "reseed the game's random source"},
    {"--bot", "NAME", FOR_SIM, WindowRoute::None,
     "idle, straight, random, greedy, planner or mixed (a drawn one a level;" MORE "default straight)"},
    {"--record", "FILE", FOR_SIM, WindowRoute::None, "write the run's pointer events (frame and event, one a line)"},
    {"--replay", "FILE", BOTH, WindowRoute::Replay, "play a recorded pointer trace instead of a bot"},
    {"--level-file", "F", FOR_SIM, WindowRoute::None, "build every level played from this level file"},
    {"--level-dir", "DIR", FOR_SIM, WindowRoute::None, "read the authored level files from DIR"},
    {"--levels-dir", "DIR", FOR_SIM, WindowRoute::None, ""},  // --level-dir's other spelling
    {sdk::REMOTE_FLAG, "KEY=VALUE", BOTH, WindowRoute::Game, "a remote setting (repeatable)"},
    {sdk::REMOTE_CONFIG_FLAG, "PATH", BOTH, WindowRoute::Game, "remote settings from a JSON file"},
    {ADS_FLAG, "MODE", BOTH, WindowRoute::Game,
     "how ads behave, e.g. pays, fails, rewarded=unavailable,interstitial=none" MORE
     "(default closes-early: every ad ends by itself, no video pays)"},
    {EDITOR_FLAG, "", FOR_WINDOW, WindowRoute::Game, ""},
    {"--data-dir", "DIR", BOTH, WindowRoute::Window,
     "keep preferences and analytics in DIR (runs continue each other)"},
    {"--report", "json", BOTH, WindowRoute::Replay, "one JSON line per level played, on standard output"},
    {"--screenshot", "FILE", BOTH, WindowRoute::Window, "write a PNG of the game ..."},
    {"--at", "SECONDS", BOTH, WindowRoute::Window, "... after this many seconds of the run (default: at the end)"},
    {"--size", "WxH", BOTH, WindowRoute::Window, "screenshot size (default 540x960)"},
    {"--audio", "FILE", FOR_SIM, WindowRoute::None,
     "write the sound of the levels played as a 16-bit WAV (from the first" MORE
     "level's load, so its times are the report's)"},
    {"--time-limit", "SECONDS", BOTH, WindowRoute::Replay,
     "game seconds a level may last before it counts as not finished (120)"},
    {"--memory-every", "N", FOR_SIM, WindowRoute::None,
     "after every N-th level and the last, print resident memory on standard error"},
    {"--validate", "", FOR_SIM, WindowRoute::None,
     "check levels 1 to 20 of --level-dir (or --levels-dir): each must exist and" MORE
     "build; rides each with the planner, straight, greedy and 20 seeded random" MORE
     "bots, and the whole game once per end of level; prints a table a level" MORE
     "(planner seconds and arrows, straight and greedy outcomes, random wins)" MORE
     "and a FAIL line per broken rule, exit 1 when any is broken"},
    {"--jobs", "N", FOR_SIM, WindowRoute::None,
     "--validate's rides in N processes at once (default: one per processor)"},
    {"--plot", "FILE", FOR_SIM, WindowRoute::None, "--validate also draws its table as an SVG picture in FILE"},
    {"--help", "", FOR_SIM, WindowRoute::None, ""},
    {"-h", "", FOR_SIM, WindowRoute::None, ""},
    {"--quit-after", "SECONDS", FOR_WINDOW, WindowRoute::Window, ""},
    {"--no-vsync", "", FOR_WINDOW, WindowRoute::Window, ""},
    {"--autoplay", "", FOR_WINDOW, WindowRoute::Window, ""},
    {"--showcase", "", FOR_WINDOW, WindowRoute::Window, ""},
}};
#undef MORE

}  // namespace

// Compares whole names: "--levels=3" finds no row, so a caller must cut off "=3" before asking.
const CommandLineFlag* FindFlag(std::string_view name) {
  for (const CommandLineFlag& flag : FLAGS) {
    if (flag.Name == name) return &flag;
  }
  return nullptr;
}

const std::string& SimUsageText() {
  // Built on the first call and kept, so the returned reference stays valid; the language makes
  // this initialisation happen once even with several threads.
  static const std::string usage = [] {
    std::string text = "quiver-sim: plays the game with no window, at a fixed step of 1/60 s.\n";
    for (const CommandLineFlag& flag : FLAGS) {
      if (!(flag.Programs & FOR_SIM) || flag.SimHelp.empty()) continue;
      std::string head = "  " + std::string(flag.Name);
      if (!flag.Value.empty()) head += " " + std::string(flag.Value);
      // Pads to column 24, where MORE starts its continuation lines, but leaves at least two
      // blanks: "  --time-limit SECONDS" has 22 characters and just fits. A head of 25 would push
      // its help to column 27, out of line with the rest.
      head.resize(std::max<size_t>(head.size() + 2, 24), ' ');
      text += head + std::string(flag.SimHelp) + "\n";
    }
    return text;
  }();
  return usage;
}

std::string WindowFlagList() {
  std::string list;
  for (const CommandLineFlag& flag : FLAGS) {
    // Help text is not looked at here, so options the usage leaves out, such as --autoplay, are
    // still listed. The result starts "--levels N, --replay FILE".
    if (!(flag.Programs & FOR_WINDOW)) continue;
    if (!list.empty()) list += ", ";
    list += flag.Name;
    if (!flag.Value.empty()) list += " " + std::string(flag.Value);
  }
  return list;
}

}  // namespace quiver::sim
