/*
 * Command lines, given as lists of strings, go through ParseSimOptions and come back as either
 * filled options or an error. One table holds lines that must be accepted, each with a function
 * that checks the options it cares about; the other holds lines that must be refused, each with a
 * piece of text the error has to contain. No runner is started and no file named here is opened by
 * the tests, so the paths need not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"

namespace quiver::sim {
namespace {

// Check is a plain function pointer, so the lambdas in the table must not capture anything.
struct GoodCase {
  const char* Name;
  std::vector<std::string> Args;
  void (*Check)(const SimOptions&);
};

const GoodCase GOOD[] = {
    {"nothing gives one level played by the straight bot with no report",
     {},
     [](const SimOptions& o) {
       // These are the defaults that callers get for options they leave out.
       EXPECT_EQ(o.Levels, 1);
       EXPECT_EQ(o.Bot, "straight");
       EXPECT_FALSE(o.Seed.has_value());
       EXPECT_EQ(o.Report, ReportFormat::None);
       EXPECT_FALSE(o.ScreenshotAt.has_value());
       EXPECT_TRUE(o.GameArguments().empty());
     }},
    {"levels seed and bot take the next argument",
     {"--levels", "5", "--seed", "18446744073709551615", "--bot", "idle"},
     [](const SimOptions& o) {
       EXPECT_EQ(o.Levels, 5);
       // This is 2^64 - 1, the largest seed that fits in 64 bits. The refused table has the number
       // one higher, which must give an error rather than wrap round to 0.
       EXPECT_EQ(o.Seed, 18446744073709551615ull);
       EXPECT_EQ(o.Bot, "idle");
     }},
    {"the equals spelling works for every option",
     {"--levels=3", "--report=json", "--remote=GameSpeed=12"},
     [](const SimOptions& o) {
       EXPECT_EQ(o.Levels, 3);
       EXPECT_EQ(o.Report, ReportFormat::Json);
       // Just the first equals sign parts the option from its value: --remote=GameSpeed=12 gives
       // the value GameSpeed=12.
       EXPECT_EQ(o.RemotePairs, (std::vector<std::string>{"GameSpeed=12"}));
     }},
    {"remote settings repeat and reach the game in order; the ads mode is kept apart",
     {"--remote", "A=1", "--ads", "pays,init=2", "--remote", "B=x=y", "--remote-config", "r.json"},
     [](const SimOptions& o) {
       // GameArguments gives each option and its value as two separate arguments. A pair's value
       // may hold further equals signs, so B=x=y goes through whole.
       EXPECT_EQ(o.GameArguments(),
                 (std::vector<std::string>{"--remote", "A=1", "--remote", "B=x=y", "--remote-config", "r.json"}));
       EXPECT_EQ(o.Ads, "pays,init=2");
     }},
    {"files and folders are kept as given",
     {"--record", "a.trace", "--replay", "b.trace", "--level-file", "L.json", "--level-dir", "lv", "--data-dir", "d"},
     [](const SimOptions& o) {
       EXPECT_EQ(o.RecordPath, "a.trace");
       EXPECT_EQ(o.ReplayPath, "b.trace");
       EXPECT_EQ(o.LevelFile, "L.json");
       EXPECT_EQ(o.LevelDir, "lv");
       EXPECT_EQ(o.DataDir, "d");
     }},
    {"a screenshot takes a moment and a size",
     {"--screenshot", "s.png", "--at", "2.5", "--size", "270x480"},
     [](const SimOptions& o) {
       EXPECT_EQ(o.ScreenshotPath, "s.png");
       // 2.5 has an exact binary form, so comparing floats for equality is sound here; the same
       // goes for 7.5 below.
       EXPECT_EQ(o.ScreenshotAt, 2.5f);
       EXPECT_EQ(o.ScreenshotWidth, 270);
       EXPECT_EQ(o.ScreenshotHeight, 480);
     }},
    {"the sound goes to a file", {"--audio=ride.wav"}, [](const SimOptions& o) { EXPECT_EQ(o.AudioPath, "ride.wav"); }},
    {"the time limit is in seconds",
     {"--time-limit", "7.5"},
     [](const SimOptions& o) { EXPECT_EQ(o.LevelTimeLimit, 7.5f); }},
    {"help is a flag", {"--help"}, [](const SimOptions& o) { EXPECT_TRUE(o.Help); }},
    {"validation takes its processes and its picture",
     {"--validate", "--jobs", "3", "--plot=docs/level-curve.svg"},
     [](const SimOptions& o) {
       EXPECT_TRUE(o.Validate);
       EXPECT_EQ(o.Jobs, 3);
       EXPECT_EQ(o.PlotPath, "docs/level-curve.svg");
     }},
    {"validation runs one process per processor and draws nothing unless asked",
     {"--validate"},
     [](const SimOptions& o) {
       // Zero means that no number was given. It cannot be typed, as --jobs 0 is refused, so the
       // two do not get mixed up.
       EXPECT_EQ(o.Jobs, 0);
       EXPECT_TRUE(o.PlotPath.empty());
     }},
    {"the flags may come before --validate",
     {"--jobs=1", "--plot", "c.svg", "--levels-dir", "lv", "--validate"},
     [](const SimOptions& o) {
       // Here --jobs is read before --validate, so whether it stands without its partner can be
       // decided only once the whole line has been read.
       EXPECT_EQ(o.Jobs, 1);
       EXPECT_EQ(o.PlotPath, "c.svg");
       EXPECT_EQ(o.LevelDir, "lv");
     }},
};

TEST(SimOptionsTest, GoodCommandLinesFillTheOptions) {
  for (const GoodCase& c : GOOD) {
    SCOPED_TRACE(c.Name);
    const SimOptionsResult result = ParseSimOptions(c.Args);
    // Options of a refused line are not worth checking, so the test stops here and shows the
    // parser's error.
    ASSERT_TRUE(result.Ok()) << result.Error;
    c.Check(result.Options);
  }
}

struct BadCase {
  std::vector<std::string> Args;
  // A part of the message, either the option, the bad value in quotes or the form that was wanted.
  const char* ErrorMentions;
};

// Some rows are about one value: 3x has a number with text after it, 0x960 has a width of zero,
// and 1025 is one above the limit for --jobs. Others are fine option by option and refused for the
// combination: --at without --screenshot, --jobs or --plot without --validate, and one file both
// recorded and replayed.
const BadCase BAD[] = {
    {{"--levels", "0"}, "--levels"},
    {{"--levels", "two"}, "'two'"},
    {{"--levels", "3x"}, "'3x'"},
    {{"--seed", "-1"}, "--seed"},
    {{"--seed", "18446744073709551616"}, "--seed"},
    {{"--levels"}, "--levels needs a value"},
    {{"--bot="}, "--bot"},
    {{"--remote", "NoEquals"}, "KEY=VALUE"},
    {{"--remote", "=value"}, "KEY=VALUE"},
    {{"--report", "xml"}, "json"},
    {{"--at", "-1", "--screenshot", "s.png"}, "--at"},
    {{"--at", "2"}, "--at needs --screenshot"},
    {{"--size", "540"}, "WIDTHxHEIGHT"},
    {{"--size", "0x960"}, "WIDTHxHEIGHT"},
    {{"--time-limit", "0"}, "--time-limit"},
    {{"--record", "same.trace", "--replay", "same.trace"}, "same file"},
    {{"--validate", "--jobs", "0"}, "--jobs wants a whole number"},
    {{"--validate", "--jobs", "two"}, "'two'"},
    {{"--validate", "--jobs", "1025"}, "1 to 1024"},
    {{"--validate", "--jobs"}, "--jobs needs a value"},
    {{"--jobs", "4"}, "--jobs needs --validate"},
    {{"--validate", "--plot="}, "--plot wants the file"},
    {{"--plot", "c.svg", "--bot", "planner"}, "--plot needs --validate"},
    {{"--audio="}, "--audio wants the WAV file"},
    {{"--fast"}, "unknown option '--fast'"},
    {{"levels"}, "unknown option 'levels'"},
};

TEST(SimOptionsTest, BadCommandLinesAreRefusedNamingTheOption) {
  for (const BadCase& c : BAD) {
    std::string joined;
    // These cases have no name, so the arguments joined by spaces tell which one failed.
    for (const std::string& a : c.Args) joined += a + " ";
    SCOPED_TRACE(joined);
    const SimOptionsResult result = ParseSimOptions(c.Args);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error.find(c.ErrorMentions), std::string::npos) << result.Error;
  }
}

}  // namespace
}  // namespace quiver::sim
