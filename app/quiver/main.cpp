// quiver: the game in a window.
//
//   quiver                                   the game in a 540 x 960 portrait window
//   quiver --size 720x1280                   another window size
//   quiver --screenshot shot.png --at 2      a picture of the window after 2 s, then quit
//   quiver --quit-after 5                    close by itself (smoke tests)
//   quiver --data-dir DIR                    keep preferences, remote_config.json and analytics in DIR
//   quiver --autoplay                        a pretend finger presses and sways (screenshots of a ride)
//   quiver --showcase                        the renderer's showcase scene instead of the game
//   quiver --replay run.trace [--levels N] [--report json]
//                                            a pointer trace recorded by quiver-sim, replayed in the
//                                            window at the fixed step with a fresh player; prints a
//                                            line per level as quiver-sim does, closes when done
// The game's own options pass through: --remote KEY=VALUE, --remote-config PATH, --ads MODE, --editor.
// Every option is a row of the table shared with quiver-sim (tools/sim/CommandLine.h).

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/game/GameApplication.h"
#include "app/game/ReplayApplication.h"
#include "app/game/ScriptedFinger.h"
#include "app/showcase/ShowcaseApplication.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "tools/sim/CommandLine.h"
#include "tools/sim/LevelReport.h"
#include "tools/sim/PointerTrace.h"
#include "tools/sim/SimOptions.h"
#include "host/sdl2/DesktopHost.h"

namespace {

// Plays a recorded trace in the window. replayArgs are quiver-sim options (--replay, --levels,
// --report, --time-limit) and the game's own options (--remote, --ads ...).
int RunReplay(const std::vector<std::string>& replayArgs, quiver::DesktopOptions options) {
  const quiver::sim::SimOptionsResult parsed = quiver::sim::ParseSimOptions(replayArgs);
  if (!parsed.Ok()) {
    quiver::Log::Error("quiver: ", parsed.Error);
    return 2;
  }
  std::string error;
  std::optional<quiver::sim::PointerTrace> trace = quiver::sim::ReadPointerTrace(parsed.Options.ReplayPath, error);
  if (!trace) {
    quiver::Log::Error("quiver: ", error);
    return 1;
  }
  const bool json = parsed.Options.Report == quiver::sim::ReportFormat::Json;
  quiver::ReplayApplication app(std::move(*trace), parsed.Options);
  app.OnLevelReport = [json](const quiver::sim::LevelReport& report) {
    if (json) {
      std::puts(quiver::sim::ToJsonLine(report).c_str());
    } else {
      std::puts(quiver::sim::ToSummaryLine(report).c_str());
    }
    std::fflush(stdout);
  };
  // The replay keeps its player in memory (ReplayApplication): the window's stored game is untouched.
  const int code = quiver::RunDesktop(app, options);
  if (code != 0) return code;
  if (!app.Done()) {
    quiver::Log::Error("quiver: the window closed before the replay was over");
    return 1;
  }
  if (!app.Error().empty()) {
    quiver::Log::Error("quiver: ", app.Error());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  quiver::DesktopOptions options;
  std::vector<std::string> gameArguments;
  bool showcase = false;
  bool autoplay = false;
  std::vector<std::string> replayArgs;  // quiver-sim's options for a replay
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // "--name value" or "--name=value"; the options are those of the shared table.
    const size_t eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, eq);
    const quiver::sim::CommandLineFlag* flag = quiver::sim::FindFlag(name);
    if (!flag || !(flag->Programs & quiver::sim::FOR_WINDOW)) {
      quiver::Log::Error("quiver: unknown option '", arg, "' (use ", quiver::sim::WindowFlagList(), ")");
      return 2;
    }
    const bool takesValue = !flag->Value.empty();
    if (takesValue && eq == std::string::npos && i + 1 >= argc) {
      quiver::Log::Error("quiver: ", name, " needs ", flag->Value, " after it");
      return 2;
    }
    if (flag->Window != quiver::sim::WindowRoute::Window) {
      // Handed on whole, in the spelling given: the replay's runner and the game read their own.
      std::vector<std::string>& to = flag->Window == quiver::sim::WindowRoute::Replay ? replayArgs : gameArguments;
      to.push_back(arg);
      if (takesValue && eq == std::string::npos) to.emplace_back(argv[++i]);
      continue;
    }
    std::string value;
    if (takesValue) value = eq == std::string::npos ? std::string(argv[++i]) : arg.substr(eq + 1);
    if (name == "--screenshot") {
      options.ScreenshotPath = value;
    } else if (name == "--at") {
      options.ScreenshotAtSeconds = std::strtof(value.c_str(), nullptr);
    } else if (name == "--quit-after") {
      options.QuitAfterSeconds = std::strtof(value.c_str(), nullptr);
    } else if (name == "--size") {
      int w = 0, h = 0;
      if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        options.Width = w;
        options.Height = h;
      } else {
        quiver::Log::Error("quiver: --size wants WIDTHxHEIGHT, such as 540x960");
        return 2;
      }
    } else if (name == "--no-vsync") {
      options.Vsync = false;
    } else if (name == "--data-dir") {
      quiver::SetDataDirOverride(value);
    } else if (name == "--showcase") {
      showcase = true;
    } else if (name == "--autoplay") {
      autoplay = true;
    }
  }
  if (!replayArgs.empty()) {
    replayArgs.insert(replayArgs.end(), gameArguments.begin(), gameArguments.end());
    return RunReplay(replayArgs, options);
  }
  if (showcase) {
    quiver::showcase::ShowcaseApplication app;
    return quiver::RunDesktop(app, options);
  }

  const std::string dataDir = quiver::DataDir();
  if (!quiver::EnsureDirectory(dataDir))
    quiver::Log::Warning("quiver: the data folder ", dataDir, " cannot be made; progress lives for this session only");
  options.PreferencesPath = quiver::DefaultPreferencesPath();
  quiver::GameOptions game;
  game.Arguments = std::move(gameArguments);
  game.DataDir = dataDir;
  game.PreferencesPath = options.PreferencesPath;
  game.RatingAnswersItself = autoplay;  // the pretend finger cannot answer the rating card
  options.HowToPlay = {
      "Quiver: steer the swarm of arrows through the gates and past the enemies.",
      "To steer: press the left mouse button in the window and drag left or right (a touch screen works too).",
      "The first press starts the ride; at the end of the track, drag sideways to fan the arrows out.",
  };
  quiver::GameApplication app(std::move(game));
  if (autoplay) {
    quiver::ScriptedFinger play(app);
    return quiver::RunDesktop(play, options);
  }
  return quiver::RunDesktop(app, options);
}
