// Long runs of the headless runner: what a run keeps grows with its length only when asked, and the
// mixed bot plays each level with a drawn bot.

#include <set>
#include <string>
#include <vector>

#include "tools/sim/Bots.h"
#include "sim_fixture.h"

namespace quiver::testing {
namespace {

// Runs of several levels show what SimRunner still holds when it is done, with history on, off,
// and off while recording a trace. A further run puts in a MixedBot and asks it, as each level
// closes, which bot it has drawn. Both drive the runner directly instead of through SimTest::Run,
// so they reset the facades themselves around it. The last test parses --memory-every without
// running a game.
class SimLongRunTest : public SimTest {
 protected:
  // closed counts the reports handed to the callback, while reports and events are what the runner
  // still holds after the run.
  struct Kept {
    size_t closed = 0;
    size_t reports = 0;
    size_t events = 0;
  };

  // SimTest::Run cannot serve here: it expects the runner's own reports to equal those handed on,
  // which does not hold without history.
  Kept RunKeeping(bool history, const std::string& recordPath) {
    sim::SimOptions options = LevelOptions("random");
    options.Levels = 3;
    options.RecordPath = recordPath;
    ResetFacades();
    Kept kept;
    {
      sim::SimRunner runner(options);
      runner.KeepHistory(history);
      runner.OnLevelReport = [&kept](const sim::LevelReport&) { ++kept.closed; };
      EXPECT_EQ(runner.Run(), sim::EXIT_RUN_OK) << runner.Error();
      // The counts are copied out while the runner lives; it is destroyed at the end of this
      // block, before the facades are reset.
      kept.reports = runner.Reports().size();
      kept.events = runner.Recorded().Events.size();
    }
    ResetFacades();
    return kept;
  }
};

TEST_F(SimLongRunTest, WithoutHistoryARunKeepsNoReportsAndPointerEventsOnlyToRecordThem) {
  const Kept whole = RunKeeping(true, "");
  EXPECT_EQ(whole.closed, 3u);
  EXPECT_EQ(whole.reports, 3u);
  EXPECT_GT(whole.events, 0u);

  const Kept none = RunKeeping(false, "");
  EXPECT_EQ(none.closed, 3u) << "every report is still handed on as it closes";
  EXPECT_EQ(none.reports, 0u);
  EXPECT_EQ(none.events, 0u) << "pointer events pile up by the frame";

  // A record path brings the events back but not the reports.
  const Kept recording = RunKeeping(false, dir + "/run.trace");
  EXPECT_EQ(recording.reports, 0u);
  EXPECT_EQ(recording.events, whole.events) << "--record still writes the whole trace";
}

TEST_F(SimLongRunTest, TheMixedBotDrawsABotEachLevelAndEveryLevelGetsAResult) {
  sim::SimOptions options = LevelOptions("mixed");
  options.Levels = 12;
  options.Seed = 3;
  ResetFacades();
  std::set<std::string> drawn;
  {
    sim::SimRunner runner(options);
    auto bot = std::make_unique<sim::MixedBot>(3);
    // The reference is taken before the pointer is moved. Moving a unique_ptr leaves the object
    // where it is, so mixed can be used while the runner owns the bot.
    const sim::MixedBot& mixed = *bot;
    runner.SetBot(std::move(bot));
    int results = 0;
    runner.OnLevelReport = [&](const sim::LevelReport& report) {
      // The set keeps a name once, so its size is the number of different bots drawn.
      drawn.insert(mixed.Current().Name());
      results += report.Outcome != sim::Outcome::NOT_FINISHED ? 1 : 0;
    };
    EXPECT_EQ(runner.Run(), sim::EXIT_RUN_OK) << runner.Error();
    EXPECT_EQ(results, 12);
  }
  ResetFacades();
  EXPECT_GE(drawn.size(), 3u) << "twelve levels draw most of the four bots";
  EXPECT_EQ(drawn.count("idle"), 0u) << "an idle level would end without a result";
}

TEST(SimLongRunOptions, MemoryEveryTakesAWholeNumberOfLevels) {
  struct Case {
    std::vector<std::string> args;
    int32_t every;      // when accepted
    const char* error;  // a part of the message when refused
  };
  const Case cases[] = {
      {{"--levels", "1000", "--memory-every", "100"}, 100, ""},
      {{"--memory-every=1"}, 1, ""},
      {{"--memory-every", "0"}, 0, "--memory-every wants a whole number of levels of at least 1, got '0'"},
      {{"--memory-every", "-5"}, 0, "got '-5'"},
      {{"--memory-every", "ten"}, 0, "got 'ten'"},
      {{"--memory-every"}, 0, "--memory-every needs a value"},
  };
  for (const Case& c : cases) {
    const sim::SimOptionsResult parsed = sim::ParseSimOptions(c.args);
    // back() needs at least one argument, so the empty command line is checked on its own after
    // the loop.
    SCOPED_TRACE(c.args.back());
    // An empty error marks a case that must be accepted; for a refused one, every is not looked
    // at.
    if (c.error[0] == '\0') {
      ASSERT_TRUE(parsed.Ok()) << parsed.Error;
      EXPECT_EQ(parsed.Options.MemoryEvery, c.every);
    } else {
      EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << parsed.Error;
    }
  }
  EXPECT_EQ(sim::ParseSimOptions({}).Options.MemoryEvery, 0) << "no memory lines unless asked";
}

}  // namespace
}  // namespace quiver::testing
