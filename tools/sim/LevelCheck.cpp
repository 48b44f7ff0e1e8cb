/*
 * Checks the game's levels by having bots ride them in child processes and judging the reports
 * against fixed rules. RunValidation loads every level file, lists the rides, plays them through
 * PlayRides and sorts the results back into one record per level and one per whole-game run. The
 * Judge functions then work on those records alone, with no input or output, and return printable
 * lines with a verdict. The rides and their results are matched only by position, so the loops
 * that list them and the loops that collect them must go through the same things in the same
 * order.
 */
#include "tools/sim/LevelCheck.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "game/content/level/LevelLoading.h"
#include "game/base/GameplayConsts.h"
#include "game/base/RemoteConfigKeys.h"
#include "tools/sim/LevelCheckPlot.h"
#include "tools/sim/LevelCheckTable.h"
#include "tools/sim/ParallelRides.h"
#include "tools/sim/SimRunner.h"
#include "game/base/EnumNames.h"
#include "game/base/SceneTags.h"

namespace quiver::sim {
namespace {

constexpr int32_t LAST_LEVEL = GameplayConsts::MAX_LEVELS;

// The reason and the arrow count appear only when the report has them, so a ride that never
// reached the finish does not claim zero arrows.
std::string Describe(const LevelReport& report) {
  std::string text = report.Outcome;
  if (!report.Reason.empty()) text += " (" + report.Reason + ")";
  if (report.ArrowsAtFinish) text += ", " + std::to_string(*report.ArrowsAtFinish) + " arrows at the finish";
  return text;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// Share(3, 20) gives "3 of 20 (0.15)"; with no rides the share is shown as 0.00 instead of
// dividing by zero.
std::string Share(int32_t wins, size_t rides) {
  char text[64];
  std::snprintf(text, sizeof text, "%d of %zu (%.2f)", wins, rides,
                rides ? static_cast<double>(wins) / static_cast<double>(rides) : 0.0);
  return text;
}

// Anything but NotFinished is labelled FAIL, so this must not be used to build a Pass line.
LevelJudgement Broken(LevelVerdict verdict, const std::string& where, const std::string& what) {
  return {verdict, (verdict == LevelVerdict::NotFinished ? "NOT_FINISHED " : "FAIL ") + where + ": " + what};
}

// "must win" / "must lose" for one ride: nothing when it holds; no result is NOT_FINISHED.
void Expect(std::vector<LevelJudgement>& found, const std::string& where, const std::string& rule,
            const LevelReport& ride, const char* wanted) {
  if (ride.Outcome == wanted) return;
  if (ride.Outcome == Outcome::NOT_FINISHED) {
    found.push_back(
        Broken(LevelVerdict::NotFinished, where,
               rule + ", but its ride has no result (" + (ride.Reason.empty() ? "no reason" : ride.Reason) + ")"));
  } else {
    // The ride did end, only the wrong way round: a win where a loss was wanted is a failure just
    // like a loss where a win was wanted.
    found.push_back(Broken(LevelVerdict::Fail, where, rule + ": " + Describe(ride)));
  }
}

int32_t Unfinished(const std::vector<LevelReport>& rides) {
  return static_cast<int32_t>(std::count_if(rides.begin(), rides.end(),
                                            [](const LevelReport& r) { return r.Outcome == Outcome::NOT_FINISHED; }));
}

// As the flow plays it: a number that names no end plays the standard end. The table's names are
// literals, so their data ends in a terminating zero.
const char* EndTypeName(int32_t endOfLevelType) {
  const EndOfLevelType type = ValueNumbered(END_OF_LEVEL_TYPE_NAMES, endOfLevelType).value_or(EndOfLevelType::standard);
  return NameIn(END_OF_LEVEL_TYPE_NAMES, type, "standard").data();
}

std::string WholeGameLabel(int32_t endOfLevelType) {
  return "whole game, EndOfLevelType " + std::to_string(endOfLevelType) + " (" + EndTypeName(endOfLevelType) + ")";
}

std::string SceneOf(int32_t level) { return SceneNames::LEVEL_PREFIX + std::to_string(level); }

}  // namespace

// Rides without a result count as not won; JudgeLevel counts them separately through Unfinished.
int32_t LevelRides::RandomWins() const {
  return static_cast<int32_t>(
      std::count_if(Random.begin(), Random.end(), [](const LevelReport& r) { return r.Won(); }));
}

// Returns one judgement per broken rule, in the order of the checks below, and an empty list when
// the level breaks none. There is no Pass line for a single level.
std::vector<LevelJudgement> JudgeLevel(const LevelRides& level) {
  std::vector<LevelJudgement> found;
  const std::string& where = level.FileName;
  // An unplayable level was never ridden, so its reports hold nothing to judge. Returning here
  // leaves one clear failure instead of a row of misleading ones.
  if (!level.Playable()) {
    std::string problems;
    for (const std::string& p : level.Problems) problems += (problems.empty() ? "" : "; ") + p;
    found.push_back(Broken(LevelVerdict::Fail, where, "every level must exist and build: " + problems));
    return found;
  }

  Expect(found, where, "the planner must win it", level.Planner, Outcome::WON);
  // The time is checked only for a win; a lost or unfinished ride has already been reported by the
  // line above, and its length says nothing about the level.
  if (level.Planner.Won() &&
      (level.Planner.GameSeconds < PLANNER_SECONDS_MIN || level.Planner.GameSeconds > PLANNER_SECONDS_MAX)) {
    found.push_back(Broken(LevelVerdict::Fail, where,
                           "the planner must take " + Seconds(PLANNER_SECONDS_MIN) + " to " +
                               Seconds(PLANNER_SECONDS_MAX) + " game seconds: it takes " +
                               Seconds(level.Planner.GameSeconds)));
  }
  if (level.Level >= FIRST_STEERED_LEVEL) {
    Expect(found, where,
           "the straight ride must lose from level " + std::to_string(FIRST_STEERED_LEVEL) +
               " on (winning must take steering)",
           level.Straight, Outcome::LOST);
  }
  if (level.Level >= 1 && level.Level <= LAST_EASY_LEVEL) {
    Expect(found, where, "the greedy bot must win levels 1 to " + std::to_string(LAST_EASY_LEVEL), level.Greedy,
           Outcome::WON);
  }

  const size_t rides = level.Random.size();
  const int32_t wins = level.RandomWins();
  const int32_t open = Unfinished(level.Random);
  // Shares are compared as whole numbers, wins * 100 against percent * rides, so a share exactly
  // on the limit is not lost to rounding. If the limit were 50 percent, 10 wins of 20 would give
  // 1000 against 1000 and hold. 64 bits keep the products from overflowing.
  const auto percentOf = [](int32_t count) { return static_cast<int64_t>(count) * 100; };
  const std::string unfinishedNote = open ? ", " + std::to_string(open) + " without a result" : "";
  // Zero rides are treated as one ride without a win, so a level with no random rides breaks any
  // minimum above zero instead of passing unseen.
  if (level.Level >= 1 && level.Level <= LAST_EASY_LEVEL &&
      percentOf(wins) <
          static_cast<int64_t>(RANDOM_EASY_SHARE_MIN_PERCENT) * static_cast<int64_t>(rides == 0 ? 1 : rides)) {
    // Had the rides without a result been won, would the share hold? Then the ride is at fault.
    const bool couldHold = rides > 0 && percentOf(wins + open) >= static_cast<int64_t>(RANDOM_EASY_SHARE_MIN_PERCENT) *
                                                                      static_cast<int64_t>(rides);
    // If the minimum were 50 percent, 8 wins and 3 open rides of 20 could still reach 11 and give
    // NotFinished, while 8 wins and 1 open ride could reach only 9 and give Fail.
    found.push_back(Broken(couldHold ? LevelVerdict::NotFinished : LevelVerdict::Fail, where,
                           "the random bots must win at least " + Seconds(RANDOM_EASY_SHARE_MIN_PERCENT / 100.0) +
                               " of their rides on levels 1 to " + std::to_string(LAST_EASY_LEVEL) + ": they win " +
                               Share(wins, rides) + unfinishedNote));
  }
  // Open rides are not counted as wins here, so they cannot break this rule; they only show up in
  // the note. With no rides both sides are 0 and the rule holds.
  if (level.Level >= FIRST_RANDOM_HARD_LEVEL &&
      percentOf(wins) > static_cast<int64_t>(RANDOM_HARD_SHARE_MAX_PERCENT) * static_cast<int64_t>(rides)) {
    found.push_back(Broken(LevelVerdict::Fail, where,
                           "the random bots must win at most " + Seconds(RANDOM_HARD_SHARE_MAX_PERCENT / 100.0) +
                               " of their rides from level " + std::to_string(FIRST_RANDOM_HARD_LEVEL) +
                               " on: they win " + Share(wins, rides) + unfinishedNote));
  }
  return found;
}

// Judges what no single level can show: over the harder levels together the greedy bot has to lose
// often enough. Returns an empty list when the rule holds.
std::vector<LevelJudgement> JudgeAcrossLevels(const std::vector<LevelRides>& levels) {
  std::vector<LevelJudgement> found;
  if (levels.empty()) {
    found.push_back(Broken(LevelVerdict::Fail, "validate", "no level was checked"));
    return found;
  }
  int32_t losses = 0;
  int32_t open = 0;
  std::string lost;
  for (const LevelRides& level : levels) {
    // Unplayable levels are passed over because JudgeLevel has already failed them and their
    // greedy report was never filled in. They still do not lower the number of losses asked for.
    if (level.Level < FIRST_GREEDY_HARD_LEVEL || level.Level > LAST_LEVEL || !level.Playable()) continue;
    if (level.Greedy.Outcome == Outcome::LOST) {
      ++losses;
      lost += (lost.empty() ? "" : ", ") + SceneOf(level.Level);
    } else if (level.Greedy.Outcome == Outcome::NOT_FINISHED) {
      ++open;
    }
  }
  if (losses < GREEDY_LOSSES_MIN) {
    const std::string where = SceneOf(FIRST_GREEDY_HARD_LEVEL) + ".." + SceneOf(LAST_LEVEL);
    // Same reasoning as for the random share: if the open rides could make up the missing losses,
    // the verdict is NotFinished. Were 3 losses needed, 2 losses and 1 open ride would give that,
    // but 1 loss and 1 open ride would be a Fail.
    found.push_back(Broken(losses + open >= GREEDY_LOSSES_MIN ? LevelVerdict::NotFinished : LevelVerdict::Fail, where,
                           "the greedy bot must lose at least " + std::to_string(GREEDY_LOSSES_MIN) +
                               " of these levels: it loses " + std::to_string(losses) +
                               (lost.empty() ? "" : " (" + lost + ")") +
                               (open ? ", " + std::to_string(open) + " rides without a result" : "")));
  }
  return found;
}

// Walks the run level by level and returns at the first broken rule, since everything after it in
// the same run depends on it. Each run therefore gives exactly one judgement, and this is the only
// judge that also returns a Pass.
LevelJudgement JudgeWholeGame(const WholeGameRun& run, const std::string& restartScene) {
  const std::string where = WholeGameLabel(run.EndOfLevelType);
  const std::vector<LevelReport>& r = run.Reports;
  for (int32_t level = 1; level <= LAST_LEVEL + 1; ++level) {
    // The extra round looks at the raw level after the last one, which has to play the restart
    // scene instead of a level of its own.
    const bool restart = level == LAST_LEVEL + 1;
    const std::string scene = restart ? restartScene : SceneOf(level);
    const std::string rule = restart ? "raw level " + std::to_string(level) + " must play " + scene + " and be won"
                                     : "the planner must win " + scene + " in a row from a fresh install";
    // Has to come before the lookup below: a run that ended early has fewer reports than levels.
    if (static_cast<size_t>(level) > r.size()) {
      return Broken(LevelVerdict::Fail, where,
                    rule + ", but the run stopped after " + std::to_string(r.size()) + " levels");
    }
    const LevelReport& report = r[static_cast<size_t>(level - 1)];
    // Asked before the scene, the end and the win, so that a ride without a result is reported as
    // NotFinished and not as a wrong scene or a loss.
    if (report.Outcome == Outcome::NOT_FINISHED) {
      return Broken(LevelVerdict::NotFinished, where,
                    rule + ", but raw level " + std::to_string(level) + " has no result (" +
                        (report.Reason.empty() ? "no reason" : report.Reason) + ")");
    }
    if (report.Scene != scene)
      return Broken(LevelVerdict::Fail, where,
                    rule + ": raw level " + std::to_string(level) + " played " + report.Scene);
    // Both names come from the same table, so a number that names no end is expected to report the
    // standard end.
    if (report.EndType != EndTypeName(run.EndOfLevelType)) {
      return Broken(LevelVerdict::Fail, where, rule + " with this end: " + scene + " ended '" + report.EndType + "'");
    }
    if (!report.Won()) return Broken(LevelVerdict::Fail, where, rule + ": " + Describe(report));
  }
  double seconds = 0.0;
  // Adds up the numbered levels only; the restarted level is left out of the time.
  for (size_t i = 0; i < static_cast<size_t>(LAST_LEVEL) && i < r.size(); ++i) seconds += r[i].GameSeconds;
  return {LevelVerdict::Pass, "ok " + where + ": the planner wins " + SceneOf(1) + ".." + SceneOf(LAST_LEVEL) +
                                  " in a row in " + Seconds(seconds) + " game seconds, then raw level " +
                                  std::to_string(LAST_LEVEL + 1) + " plays " + restartScene + " and wins it"};
}

// NotFinished fails the run as much as Fail does: a rule that could not be decided does not count
// as kept.
int ValidationExitCode(const std::vector<LevelJudgement>& judgements) {
  if (judgements.empty()) return EXIT_RUN_FAILED;  // nothing was checked
  for (const LevelJudgement& j : judgements) {
    if (j.Verdict != LevelVerdict::Pass) return EXIT_RUN_FAILED;
  }
  return EXIT_RUN_OK;
}

// Reads the number between the level prefix and ".json", and gives -1 for any other name. Leading
// zeros are accepted, so "007" in that place is 7, and 0 is a possible answer that callers have to
// rule out themselves.
int32_t LevelNumberOf(const std::string& fileName) {
  static const std::string PREFIX = SceneNames::LEVEL_PREFIX;
  static const std::string SUFFIX = ".json";
  // The length is tested first. It keeps the subtraction in the suffix check from wrapping below
  // zero, and keeps prefix and suffix from overlapping in a short name.
  if (fileName.size() <= PREFIX.size() + SUFFIX.size() || fileName.rfind(PREFIX, 0) != 0 ||
      fileName.compare(fileName.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0) {
    return -1;
  }
  const std::string digits = fileName.substr(PREFIX.size(), fileName.size() - PREFIX.size() - SUFFIX.size());
  // Six digits at most, so the largest number is 999999 and the cast to 32 bits cannot overflow.
  // Signs and blanks, which strtol would accept, are refused here too.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}

// A directory that cannot be opened gives an empty list, the same as one without level files.
std::vector<std::string> ListLevelFiles(const std::string& directory) {
  std::vector<std::pair<int32_t, std::string>> found;
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (const int32_t n = LevelNumberOf(name); n >= 0) found.emplace_back(n, name);
    }
    closedir(dir);
  }
  // Pairs sort by number first, so level 2 comes before level 10, which sorting by name would turn
  // round; equal numbers fall back to the name. This also hides the arbitrary order of readdir.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [n, name] : found) names.push_back(std::move(name));
  return names;
}

namespace {

// What every child ride shares with the validation's own command line: the tuning and the limit.
std::vector<std::string> SharedArgs(const SimOptions& options) {
  std::vector<std::string> args = options.GameArguments();
  // Left out when unset, so that each child falls back to its own default for ads.
  if (!options.Ads.empty()) args.insert(args.end(), {"--ads", options.Ads});
  args.insert(args.end(), {"--time-limit", std::to_string(options.LevelTimeLimit), "--report", "json"});
  return args;
}

// One bot on one level file. Without a seed the option is not passed at all, and Expected keeps
// its default, since only the whole-game rides play several levels.
Ride LevelRide(const std::vector<std::string>& shared, const std::string& path, const char* bot,
               std::optional<uint64_t> seed) {
  Ride ride;
  ride.Args = shared;
  ride.Args.insert(ride.Args.end(), {"--level-file", path, "--bot", bot});
  if (seed) ride.Args.insert(ride.Args.end(), {"--seed", std::to_string(*seed)});
  return ride;
}

}  // namespace

// Runs in fixed stages: load, ride, collect, print the table, judge, draw the plot. Everything
// meant for the reader goes through print, a line at a time, and the return value is the process's
// exit code.
int RunValidation(const SimOptions& options, const std::string& program,
                  const std::function<void(const std::string&)>& print) {
  const std::string directory = options.LevelDir.empty() ? LevelDirectory() : options.LevelDir;
  const std::vector<std::string> shared = SharedArgs(options);

  // Which levels can be played at all.
  std::vector<LevelRides> levels;
  // Each number gets a record even when its file is missing or broken, so the table and the
  // judgements cover the whole range and a gap is reported as a failure.
  for (int32_t n = 1; n <= LAST_LEVEL; ++n) {
    LevelRides level;
    level.Level = n;
    level.FileName = LevelFileName(n);
    const std::string path = directory + "/" + level.FileName;
    // Tested apart from loading so that a missing file is described as missing and not as a level
    // that cannot be read.
    if (access(path.c_str(), F_OK) != 0) {
      level.Problems.push_back("it is missing from " + directory);
    } else if (LevelLoadResult loaded = LoadLevelFile(path); !loaded.Ok()) {
      level.Problems = std::move(loaded.Problems);
    }
    levels.push_back(std::move(level));
  }
  for (const std::string& name : ListLevelFiles(directory)) {
    // These files only earn a note. They get no record, no ride and no judgement, so they cannot
    // change the exit code.
    if (LevelNumberOf(name) > LAST_LEVEL || LevelNumberOf(name) < 1) {
      print("note " + name + ": the game has levels 1 to " + std::to_string(LAST_LEVEL) + " and never plays this one");
    }
  }

  // The rides, longest first so that the last to end are short: the whole-game runs, then per
  // level the planner, straight, greedy and the random seeds.
  std::vector<Ride> rides;
  // One run for each kind of level end, set through a remote setting, because JudgeWholeGame
  // checks that every level of the run ended in that way.
  for (const NamedValue<EndOfLevelType>& end : END_OF_LEVEL_TYPE_NAMES) {
    const int32_t endType = static_cast<int32_t>(end.Value);
    Ride ride;
    ride.Args = shared;
    ride.Args.insert(ride.Args.end(),
                     {"--remote", std::string(RemoteKeys::END_OF_LEVEL_TYPE) + "=" + std::to_string(endType),
                      "--level-dir", directory, "--levels", std::to_string(LAST_LEVEL + 1), "--bot", "planner"});
    if (options.Seed) ride.Args.insert(ride.Args.end(), {"--seed", std::to_string(*options.Seed)});
    // One more than the number of levels, matching --levels above, so the run reaches the
    // restarted level that JudgeWholeGame looks at last.
    ride.Expected = LAST_LEVEL + 1;
    rides.push_back(std::move(ride));
  }
  for (const LevelRides& level : levels) {
    if (!level.Playable()) continue;
    const std::string path = directory + "/" + level.FileName;
    // The order planner, straight, greedy is the order in which the reports are taken back below;
    // changing one place alone would credit rides to the wrong bot.
    for (const char* bot : {"planner", "straight", "greedy"})
      rides.push_back(LevelRide(shared, path, bot, options.Seed));
    // The seeds are 1 to RANDOM_RIDES whatever --seed says, so the win shares of two validations
    // come from the same set of seeds.
    for (int32_t seed = 1; seed <= RANDOM_RIDES; ++seed) {
      rides.push_back(LevelRide(shared, path, "random", static_cast<uint64_t>(seed)));
    }
  }

  const int32_t jobs = options.Jobs > 0 ? options.Jobs : ProcessorCount();
  // results[i] belongs to rides[i], whichever child ends first; all of the collecting below rests
  // on that.
  const std::vector<RideResult> results = PlayRides(program, rides, jobs);

  // Back into the records, in the order the rides were listed.
  std::vector<WholeGameRun> runs;
  size_t next = 0;
  for (const NamedValue<EndOfLevelType>& end : END_OF_LEVEL_TYPE_NAMES) {
    runs.push_back({static_cast<int32_t>(end.Value), results[next++].Reports});
  }
  for (LevelRides& level : levels) {
    // Has to skip exactly the levels skipped when the rides were listed. Otherwise next would
    // drift and every later level would get another level's reports.
    if (!level.Playable()) continue;
    // front() needs each result to hold at least one report, including that of a ride that went
    // wrong.
    level.Planner = results[next++].Reports.front();
    level.Straight = results[next++].Reports.front();
    level.Greedy = results[next++].Reports.front();
    for (int32_t seed = 1; seed <= RANDOM_RIDES; ++seed) level.Random.push_back(results[next++].Reports.front());
  }

  for (const std::string& row : LevelTable(levels)) print(row);
  std::vector<LevelJudgement> judgements;
  for (const LevelRides& level : levels) {
    for (LevelJudgement& j : JudgeLevel(level)) judgements.push_back(std::move(j));
  }
  // Judgements keep this order in the output: level by level, then across levels, then the
  // whole-game runs.
  for (LevelJudgement& j : JudgeAcrossLevels(levels)) judgements.push_back(std::move(j));
  const std::string restartScene = SceneNames::LEVEL_PREFIX + std::to_string(RemoteKeys::RESTART_FROM_LEVEL_DEFAULT);
  for (const WholeGameRun& run : runs) judgements.push_back(JudgeWholeGame(run, restartScene));
  for (const LevelJudgement& j : judgements) print(j.Line);

  // Taken before the plot, which can only make it worse: a plot that cannot be written turns a
  // good code into a failure, while a written one leaves the code alone.
  int code = ValidationExitCode(judgements);
  if (!options.PlotPath.empty()) {
    std::string error;
    if (WriteLevelCurve(options.PlotPath, levels, error)) {
      print("plot: " + options.PlotPath);
    } else {
      print("FAIL --plot " + options.PlotPath + ": " + error);
      code = EXIT_RUN_FAILED;
    }
  }
  // Counted by verdict and not by the length of the list, because whole-game runs that pass also
  // add a line. Unfinished rides are included in the number of broken rules.
  const auto broken = std::count_if(judgements.begin(), judgements.end(),
                                    [](const LevelJudgement& j) { return j.Verdict != LevelVerdict::Pass; });
  print(broken == 0
            ? "validate: every rule holds over " + std::to_string(LAST_LEVEL) + " levels (" +
                  std::to_string(rides.size()) + " rides)"
            : "validate: " + std::to_string(broken) + " rules broken (" + std::to_string(rides.size()) + " rides)");
  return code;
}

}  // namespace quiver::sim
