#pragma once
// The headless runner's command line, read into one record. Every option takes "--name value" or
// "--name=value":
//
//   --levels N            play N levels in a row, as the game moves on by itself (default 1)
//   --seed S              reseed the game's shared random source (default: the game's own seed,
//                         or the seed written in a --replay trace)
//   --bot NAME            who plays: idle, straight, random, greedy, planner, mixed (default straight)
//   --record FILE         write the pointer events of the run, frame by frame
//   --replay FILE         play a recorded pointer trace instead of a bot
//   --level-file F        every level played is built from this one level file
//   --level-dir DIR       where the authored level files are read from
//   --remote KEY=VALUE    a remote setting (repeatable; the last one for a key wins)
//   --remote-config PATH  remote settings from this JSON file
//   --ads MODE            how the local ad service behaves (sdk/ads/AdScript.h); default
//                         "closes-early": with no player to tap them away, ads end by themselves
//   --data-dir DIR        preferences and analytics live here, so one run can continue another
//   --report json         one JSON line per level played on standard output
//   --screenshot FILE     a PNG of the game ...
//   --at SECONDS          ... once this many seconds of the run have passed (default: at the end)
//   --size WxH            the screenshot's size (default 540x960)
//   --audio FILE          the levels' mixed sound as a 16-bit mono WAV, from the first level's load
//                         (so a time in the file is a time of the first level's report)
//   --time-limit SECONDS  game seconds a level may last before the runner gives up on it (120)
//   --memory-every N      after every N-th level and the last, write the process's resident memory
//                         to standard error ("quiver-sim: memory after level 100: 8204 kB")
//   --validate            instead of one run: check that levels 1 to MAX_LEVELS of --level-dir
//                         (alias --levels-dir) exist and build, ride each with the planner, straight,
//                         greedy and seeded random bots, play the whole game once per end of level,
//                         print a table a level and judge them (LevelCheck.h)
//   --jobs N              --validate's rides run in N child processes at once (default: one per
//                         processor); the results are the same for every N
//   --plot FILE           --validate also draws its table as an SVG picture (LevelCheckPlot.h)
//   --help
//
// Parsing never exits or throws: a bad command line gives an Error naming the option and what it
// wants.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/InstallGame.h"

namespace quiver::sim {

enum class ReportFormat { None, Json };

struct SimOptions {
  int32_t Levels = 1;
  std::optional<uint64_t> Seed;
  std::string Bot = "straight";
  std::string RecordPath;
  std::string ReplayPath;
  std::string LevelFile;
  std::string LevelDir;
  std::vector<std::string> RemotePairs;  // "KEY=VALUE", in command-line order
  std::string RemoteConfigPath;
  std::string Ads;  // empty: DEFAULT_ADS
  std::string DataDir;
  ReportFormat Report = ReportFormat::None;
  std::string ScreenshotPath;
  std::optional<float> ScreenshotAt;  // seconds of the run; none: when the run ends
  int32_t ScreenshotWidth = 540;
  int32_t ScreenshotHeight = 960;
  std::string AudioPath;  // --audio; empty: no sound is made
  float LevelTimeLimit = 120.0f;
  int32_t MemoryEvery = 0;  // --memory-every; 0: never
  bool Help = false;
  bool Validate = false;
  int32_t Jobs = 0;      // --validate's child processes at once; 0: one per processor
  std::string PlotPath;  // --validate's picture; empty: none

  // A run has no player to close an ad or watch a video: every ad ends by itself, no video pays.
  static constexpr const char* DEFAULT_ADS = "closes-early";

  // The arguments the game itself reads at start-up (GameOptions::Arguments): the remote
  // settings, spelt as on the command line. (The ads mode goes to GameOptions::Ads.)
  [[nodiscard]] std::vector<std::string> GameArguments() const;
  // The game's start-up for a run (and for a replay on another host, which must start the game
  // the same way): the authored levels, GameArguments(), the ads mode; no data folder.
  [[nodiscard]] GameOptions Game() const;
};

struct SimOptionsResult {
  SimOptions Options;
  std::string Error;  // empty when the command line was good

  [[nodiscard]] bool Ok() const { return Error.empty(); }
};

// args without the program name.
[[nodiscard]] SimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

// The --help text.
[[nodiscard]] const char* SimUsage();

}  // namespace quiver::sim
