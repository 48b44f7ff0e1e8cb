// --validate's rides in child processes: report lines read back exactly, results in the order the
// rides were listed whatever the number of processes, and a child that crashes, fails or prints
// too little still gives its reports, not finished, with the reason. The children here are small
// shell scripts standing in for the runner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/LevelReport.h"
#include "tools/sim/ParallelRides.h"
#include "tools/sim/ReportLine.h"

namespace quiver::sim {
namespace {

// Fills all the members used here but the report's own reason, with events that have neither
// arrows nor reason, arrows alone, or both. Times keep to three decimals because the line rounds
// to the millisecond, and finer ones would not read back equal.
LevelReport FullReport() {
  LevelReport r;
  r.RawLevel = 21;
  r.Scene = "Level_4";
  r.EndType = "multipliers_semiautomatic";
  r.Outcome = Outcome::WON;
  r.ArrowsAtFinish = 42;
  r.CoinsBefore = 120;
  r.CoinsAfter = 310;
  r.GameSeconds = 27.35;
  r.Frames = 1641;
  r.Events = {{"GameStarted", 0.017, std::nullopt, ""},
              {"PassedFinishLine", 24.1, 42, ""},
              {"LevelFailed", 25.0, 0, "missed_boss"},
              {"LevelFinished", 27.35, std::nullopt, ""}};
  return r;
}

TEST(SimRideReports, AReportLineReadsBackIntoTheSameReport) {
  for (LevelReport report : {FullReport(), LevelReport{}}) {
    // The empty scene picks out the default report. It gets the reason that the full report lacks,
    // so the two together cover present and absent values.
    if (report.Scene.empty()) report.Reason = NotFinishedReason::TIME_LIMIT;  // nulls for arrows, a reason
    LevelReport read;
    std::string error;
    ASSERT_TRUE(ParseReportLine(ToJsonLine(report), read, error)) << error;
    EXPECT_EQ(read, report) << ToJsonLine(report);
  }
}

TEST(SimRideReports, ALineThatIsNoReportIsRefusedNamingTheMember) {
  struct Case {
    const char* Line;
    const char* ErrorMentions;
  };
  // The first line is no JSON at all and the second is JSON but not an object, so both are refused
  // as a whole; the others must name the member at fault, down to the index of the event.
  // 3000000000 does not fit a signed 32-bit level, whose maximum is 2147483647.
  const Case cases[] = {
      {"[info] Crossed finish line", "not a report line"},
      {"[1, 2]", "not a report line"},
      {R"({"level":"three"})", "level"},
      {R"({"level":1,"arrows_at_finish":1.5})", "arrows_at_finish"},
      {R"({"level":3000000000})", "level"},
      {R"({"outcome":7})", "outcome"},
      {R"({"events":{}})", "events"},
      {R"({"events":[{"event":"GameStarted","time":"soon"}]})", "events[0].time"},
  };
  for (const Case& c : cases) {
    // Starts filled in, so a parser that stores members as it goes and then meets a bad one is
    // caught by the last check of the loop.
    LevelReport read = FullReport();
    std::string error;
    EXPECT_FALSE(ParseReportLine(c.Line, read, error)) << c.Line;
    EXPECT_NE(error.find(c.ErrorMentions), std::string::npos) << c.Line << " -> " << error;
    EXPECT_EQ(read, FullReport()) << "a refused line leaves the report alone";
  }
}

// A stand-in child: a shell script, its report lines printed with printf.
Ride Script(const std::string& script, int32_t expected = 1) { return {{"-c", script}, expected}; }

// The JSON is an argument to printf and not its format, so percent signs and backslashes in it are
// printed as they are. It stands between single quotes in the script, so the report must not
// contain an apostrophe.
std::string PrintReport(int32_t level, const char* outcome) {
  LevelReport r;
  r.RawLevel = level;
  r.Scene = "Level_" + std::to_string(level);
  r.Outcome = outcome;
  return "printf '%s\\n' '" + ToJsonLine(r) + "'";
}

TEST(SimRides, ResultsFollowTheRidesWhateverTheNumberOfProcesses) {
  // Later rides end first (the first sleeps longest): the results still keep the rides' order.
  std::vector<Ride> rides;
  for (int32_t i = 1; i <= 6; ++i) {
    const std::string pause = "sleep 0.0" + std::to_string(7 - i) + "; ";
    rides.push_back(Script(pause + PrintReport(i, i % 2 ? Outcome::WON : Outcome::LOST)));
  }
  // A seventh ride prints two reports and also logs to standard error, which must neither count as
  // a report nor become a problem.
  rides.push_back(
      Script(PrintReport(1, Outcome::WON) + "; " + PrintReport(2, Outcome::WON) + "; echo '[info] log' >&2", 2));
  // One process at a time gives the reference results. Two is fewer than the seven rides, so some
  // must wait, and eight is more than there are rides.
  const std::vector<RideResult> one = PlayRides("/bin/sh", rides, 1);
  for (int32_t jobs : {2, 8}) {
    const std::vector<RideResult> many = PlayRides("/bin/sh", rides, jobs);
    ASSERT_EQ(many.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(many[i].Reports, one[i].Reports) << "ride " << i << " with " << jobs << " processes";
    }
  }
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_EQ(one[i].Reports.size(), 1u);
    EXPECT_TRUE(one[i].Problem.empty()) << one[i].Problem;
    EXPECT_EQ(one[i].Reports[0].RawLevel, static_cast<int32_t>(i) + 1);
  }
  ASSERT_EQ(one[6].Reports.size(), 2u);
  EXPECT_EQ(one[6].Reports[1].Scene, "Level_2");
  EXPECT_TRUE(one[6].Problem.empty()) << "a log on standard error is no problem: " << one[6].Problem;
}

// PlayRides must return as many reports as a ride expects, however its child ends. Reports printed
// before the failure are kept in front, and the remaining places are filled with not-finished ones
// that carry the reason. For example, a child that prints 1 of 3 reports gives that one and two
// filled in.
TEST(SimRides, AChildThatGoesWrongGivesItsReportsNotFinishedWithTheReason) {
  struct Case {
    const char* Name;
    Ride Child;
    std::vector<const char*> Outcomes;
    std::vector<const char*> ReasonMentions;  // in every not-finished report and the problem
  };
  // In the scripts $$ is the shell's own process id, so kill ends the child by a signal and not
  // with an exit status. The text echoed to standard error has to turn up in the reason, so that
  // the report alone explains what happened.
  const std::vector<Case> cases = {
      {"a crash",
       Script("echo '[error] about to fall over' >&2; kill -SEGV $$"),
       {Outcome::NOT_FINISHED},
       {"crashed", "signal 11", "about to fall over"}},
      {"a crash after the first of two levels",
       Script(PrintReport(1, Outcome::WON) + "; kill -ABRT $$", 2),
       {Outcome::WON, Outcome::NOT_FINISHED},
       {"signal 6"}},
      {"a failed run",
       Script("echo 'quiver-sim: --level-file x cannot be played' >&2; exit 1"),
       {Outcome::NOT_FINISHED},
       {"exited with status 1", "cannot be played"}},
      {"nothing printed", Script("true"), {Outcome::NOT_FINISHED}, {"printed no report"}},
      {"too few reports",
       Script(PrintReport(1, Outcome::LOST), 3),
       {Outcome::LOST, Outcome::NOT_FINISHED, Outcome::NOT_FINISHED},
       {"printed 1 of 3 reports"}},
      {"a line that is no report", Script("echo 'hello'"), {Outcome::NOT_FINISHED}, {"no report"}},
      {"a program that cannot start", {{"--validate"}, 1}, {Outcome::NOT_FINISHED}, {"cannot start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A Ride holds arguments and no program. The case whose first argument is not -c is the one
    // given a path that does not exist.
    const std::string program = c.Child.Args.front() == "--validate" ? "/nonexistent/quiver-sim" : "/bin/sh";
    const std::vector<RideResult> results = PlayRides(program, {c.Child}, 2);
    ASSERT_EQ(results.size(), 1u);
    const RideResult& r = results[0];
    ASSERT_EQ(r.Reports.size(), c.Outcomes.size());
    for (size_t i = 0; i < c.Outcomes.size(); ++i) {
      EXPECT_EQ(r.Reports[i].Outcome, c.Outcomes[i]) << i;
      // Filled-in reports are numbered like the printed ones: the report at index i has level i +
      // 1, even when the child printed nothing.
      EXPECT_EQ(r.Reports[i].RawLevel, static_cast<int32_t>(i) + 1);
      // Reports the child did print are skipped here, as the failure that came later is not their
      // reason.
      if (r.Reports[i].Outcome != std::string(Outcome::NOT_FINISHED)) continue;
      for (const char* m : c.ReasonMentions)
        EXPECT_NE(r.Reports[i].Reason.find(m), std::string::npos) << r.Reports[i].Reason;
    }
    for (const char* m : c.ReasonMentions) EXPECT_NE(r.Problem.find(m), std::string::npos) << r.Problem;
  }
}

TEST(SimRides, NoRidesNoResultsAndTheProcessorCountIsAtLeastOne) {
  EXPECT_TRUE(PlayRides("/bin/sh", {}, 4).empty());
  EXPECT_GE(ProcessorCount(), 1);
  // Only an absolute path begins with a slash, and such a path still finds the program after the
  // working directory changes.
  EXPECT_EQ(SelfProgram().front(), '/');
}

}  // namespace
}  // namespace quiver::sim
