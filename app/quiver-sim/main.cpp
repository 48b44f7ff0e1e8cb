// quiver-sim: the game with no window, at a fixed step, played by a bot or a recorded trace.
//
//   quiver-sim --levels 5 --bot straight --report json        one JSON line per level
//   quiver-sim --bot random --seed 7 --record run.trace       keep the run's pointer events
//   quiver-sim --replay run.trace --report json               the same run again, exactly
//   quiver-sim --level-file levels/Level_3.json --bot idle
//   quiver-sim --data-dir /tmp/player --levels 2              a later run goes on from here
//   quiver-sim --screenshot shot.png --at 3                   a picture 3 s into the run
//   quiver-sim --validate [--levels-dir DIR] [--jobs N]       the bots judge every level (a table)
//   quiver-sim --validate --plot docs/level-curve.svg         ... and draw the table as a picture
//
// Reports go to standard output, the game's log to standard error. Exit status: 0 when every level
// asked for was played (whatever its outcome), 1 when the run failed, 2 for a bad command line.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sim/LevelCheck.h"
#include "tools/sim/ParallelRides.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimRunner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const quiver::sim::SimOptionsResult parsed = quiver::sim::ParseSimOptions(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "quiver-sim: %s\n", parsed.Error.c_str());
    return quiver::sim::EXIT_USAGE;
  }
  if (parsed.Options.Help) {
    std::fputs(quiver::sim::SimUsage(), stdout);
    return 0;
  }
  if (parsed.Options.Validate) {
    // The rides are copies of this program, each playing one level (or the whole game) alone.
    return quiver::sim::RunValidation(parsed.Options, quiver::sim::SelfProgram(), [](const std::string& line) {
      std::puts(line.c_str());
      std::fflush(stdout);
    });
  }

  quiver::sim::SimRunner runner(parsed.Options);
  runner.KeepHistory(false);  // each report is printed as it closes; nothing reads them afterwards
  const bool json = parsed.Options.Report == quiver::sim::ReportFormat::Json;
  runner.OnLevelReport = [json](const quiver::sim::LevelReport& report) {
    if (json) {
      std::puts(quiver::sim::ToJsonLine(report).c_str());
    } else {
      std::puts(quiver::sim::ToSummaryLine(report).c_str());
    }
    std::fflush(stdout);
  };
  return runner.Run();
}
