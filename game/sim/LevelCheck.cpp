/*
 * Plays every level file of a folder twice, each time in a simulator run of its own, and turns
 * each pair of reports into one printed verdict and all verdicts into one exit code. RunValidation
 * lists the folder, hands each path to PlayOnce and passes the two reports to JudgeLevel. The runs
 * share the game's process-wide facades, so PlayOnce resets them before and after its runner. A
 * bad level does not end the walk: the files after it are still played and printed.
 */
#include "game/sim/LevelCheck.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "game/content/GameFacades.h"
#include "game/content/level/LevelLoading.h"
#include "game/sim/SimRunner.h"

namespace quiver::sim {
namespace {

// A run that never crossed the finish line has no arrow count and that part is left out, so it
// reads differently from ", 0 arrows at the finish".
std::string Describe(const LevelReport& report) {
  std::string text = report.Outcome;
  if (!report.Reason.empty()) text += " (" + report.Reason + ")";
  if (report.ArrowsAtFinish) text += ", " + std::to_string(*report.ArrowsAtFinish) + " arrows at the finish";
  return text;
}

// Keeps the seed, time limit and remote settings of base, and overrides whatever would make this
// more than one quiet ride of one level.
LevelReport PlayOnce(const SimOptions& base, const std::string& file, const std::string& bot, std::string& error) {
  SimOptions options = base;
  options.Validate = false;
  options.LevelFile = file;
  options.Bot = bot;
  options.Levels = 1;
  options.Report = ReportFormat::None;
  options.ScreenshotPath.clear();
  options.ScreenshotAt.reset();
  options.RecordPath.clear();
  // With a replay path left in place the runner would play that trace and never make the bot.
  options.ReplayPath.clear();
  ResetGameFacades();
  LevelReport report;
  bool played = false;
  {
    // The inner block destroys the runner, and the World it owns, before the facades are reset a
    // second time.
    SimRunner runner(options);
    const int code = runner.Run();
    if (!runner.Reports().empty()) {
      report = runner.Reports().front();
      played = true;
    }
    if (code != EXIT_RUN_OK) error = runner.Error();
  }
  ResetGameFacades();
  // A level file that cannot be loaded ends its run without a report; the runner's error becomes
  // the reason that JudgeLevel prints.
  if (!played) {
    report.Outcome = Outcome::NOT_FINISHED;
    report.Reason = error.empty() ? "no level was played" : error;
  }
  return report;
}

}  // namespace

LevelJudgement JudgeLevel(const std::string& fileName, int32_t levelNumber, const LevelReport& planner,
                          const LevelReport& straight) {
  std::vector<std::string> problems;
  bool unfinished = false;
  if (planner.Outcome == Outcome::NOT_FINISHED) {
    unfinished = true;
    problems.push_back("the planner bot's run has no result (" + (planner.Reason.empty() ? "no reason" : planner.Reason) + ")");
  } else if (planner.Outcome != Outcome::WON) {
    problems.push_back("the planner bot cannot win it: " + Describe(planner));
  }
  // Level 3 won by the straight bot is a problem, level 2 is not. A straight run that is lost or
  // has no result is never held against a level.
  if (levelNumber >= FIRST_STEERED_LEVEL && straight.Outcome == Outcome::WON) {
    problems.push_back("the straight bot wins it without steering (" + Describe(straight) + ")");
  }
  LevelJudgement judgement;
  if (problems.empty()) {
    judgement.Line = "ok " + fileName + ": planner " + Describe(planner) + "; straight " + Describe(straight);
    return judgement;
  }
  // A level that also fails for a plain reason is a failure; one that only has no result says so.
  judgement.Verdict = unfinished && problems.size() == 1 ? LevelVerdict::NotFinished : LevelVerdict::Fail;
  judgement.Line = (judgement.Verdict == LevelVerdict::Fail ? "FAIL " : "NOT_FINISHED ") + fileName + ": ";
  for (size_t i = 0; i < problems.size(); ++i) judgement.Line += (i ? "; " : "") + problems[i];
  return judgement;
}

int ValidationExitCode(const std::vector<LevelJudgement>& judgements) {
  if (judgements.empty()) return EXIT_RUN_FAILED;
  for (const LevelJudgement& j : judgements) {
    if (j.Verdict != LevelVerdict::Pass) return EXIT_RUN_FAILED;
  }
  return EXIT_RUN_OK;
}

int32_t LevelNumberOf(const std::string& fileName) {
  static const std::string PREFIX = "Level_";
  static const std::string SUFFIX = ".json";
  // The name must be longer than the 11 characters of prefix and suffix together, so the length
  // taken for the digits below cannot wrap; "Level_4.json" has 12.
  if (fileName.size() <= PREFIX.size() + SUFFIX.size() || fileName.rfind(PREFIX, 0) != 0 ||
      fileName.compare(fileName.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0) {
    return -1;
  }
  const std::string digits = fileName.substr(PREFIX.size(), fileName.size() - PREFIX.size() - SUFFIX.size());
  // Six digits at most keep the number at or below 999999, which fits int32_t.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}

std::vector<std::string> ListLevelFiles(const std::string& directory) {
  std::vector<std::pair<int32_t, std::string>> found;
  // A folder that cannot be opened gives an empty list, which RunValidation reports as a failure.
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (const int32_t n = LevelNumberOf(name); n >= 0) found.emplace_back(n, name);
    }
    closedir(dir);
  }
  // Sorting on the number first puts Level_2.json before Level_10.json, which sorting by name
  // would not.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [n, name] : found) names.push_back(std::move(name));
  return names;
}

int RunValidation(const SimOptions& options, const std::function<void(const std::string&)>& print) {
  const std::string directory = options.LevelDir.empty() ? LevelDirectory() : options.LevelDir;
  const std::vector<std::string> files = ListLevelFiles(directory);
  if (files.empty()) {
    print("FAIL " + directory + ": no level files (Level_<n>.json) to validate");
    return EXIT_RUN_FAILED;
  }
  std::vector<LevelJudgement> judgements;
  for (const std::string& name : files) {
    const std::string path = directory + "/" + name;
    std::string plannerError;
    std::string straightError;
    const LevelReport planner = PlayOnce(options, path, "planner", plannerError);
    const LevelReport straight = PlayOnce(options, path, "straight", straightError);
    judgements.push_back(JudgeLevel(name, LevelNumberOf(name), planner, straight));
    print(judgements.back().Line);
  }
  return ValidationExitCode(judgements);
}

}  // namespace quiver::sim
