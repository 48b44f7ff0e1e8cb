// Outside tuning can never break the game: the real game, headless, started with each remote key
// set to values that would break the economy or the run, plays a short level (a gate row, an enemy
// and the finish: short enough for the sanitizer build) to a result. The table prints one line a
// case and a summary at the end.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/base/RemoteConfigKeys.h"
#include "sim_fixture.h"

namespace quiver {
namespace {

class RemoteRobustnessTest : public testing::SimTest {
 protected:
  // The short test level, ridden by the planner, with the given remote pairs.
  [[nodiscard]] sim::SimOptions ShortLevel(std::vector<std::string> remotePairs) const {
    sim::SimOptions options = LevelOptions("planner");
    options.Levels = 1;
    options.RemotePairs = std::move(remotePairs);
    return options;
  }
};

// What the game must make of a value.
enum class Expect {
  Refused,  // the key's default, so the ride is the default ride, and one warning naming key and value
  Default,  // not readable (or out of the key's range): the default ride, and at most one warning
  Plays,    // a value the game takes: the level still ends with a result and takes no coins
};

struct HarmfulCase {
  const char* key;
  const char* value;
  Expect expect;
};

// Every key the game reads, each with values a publisher could set by mistake (or an attacker on
// purpose). Documents are JSON text, as they are stored.
const HarmfulCase HARMFUL_CASES[] = {
    {"IdleIncrementConfig_v2", R"({"Costs": [-50, 125]})", Expect::Refused},
    {"IdleIncrementConfig_v2", R"({"Income": {"Minion": -100}})", Expect::Refused},
    {"IdleIncrementConfig_v2", R"({"Costs": [0, 2147483647], "Income": {"Minion": 2147483647}})", Expect::Plays},
    {"EnemyHP", R"({"Giant": 0, "Regular": 0, "Minion": 0, "Horde": 0})", Expect::Refused},
    {"EnemyHP", R"({"Minion": -5})", Expect::Refused},
    {"EnemyHP", R"({"Giant": 2147483647, "Regular": 2147483647, "Minion": 2147483647, "Horde": 2147483647})",
     Expect::Plays},
    {"EnemyCoin", R"({"Giant": -1000, "Regular": -1000, "Minion": -1000, "Horde": -1000})", Expect::Refused},
    {"EnemyCoin", R"({"Giant": 2147483647, "Regular": 2147483647, "Minion": 2147483647, "Horde": 2147483647})",
     Expect::Plays},
    {"ArrowFollowerCamera", R"({"CameraDistance": -1e30, "ShoulderOffset": {"x": 3e38, "y": -3e38, "z": 0}})",
     Expect::Plays},
    {"ArrowFollowerCamera", R"({"CameraDistance": 1e400})", Expect::Refused},  // not a float
    {"EndOfLevelType", "7", Expect::Default},
    {"EndOfLevelType", "-2147483648", Expect::Default},
    {"EndOfLevelType", "2", Expect::Plays},
    {"AreAllGatesBlue", "maybe", Expect::Default},
    {"AreAllGatesBlue", "true", Expect::Plays},
    {"TouchSensitivity", "0", Expect::Refused},
    {"TouchSensitivity", "-10", Expect::Refused},
    {"TouchSensitivity", "2147483647", Expect::Plays},
    {"IsCrossPromoEnabled", "2", Expect::Default},
    {"IsIdleIncrementActive", "", Expect::Default},
    {"ShowInterstitialsBeforeLevelEndPopup", "nan", Expect::Default},
    {"DelayNoThanks", "-1", Expect::Refused},
    {"DelayNoThanks", "1e9", Expect::Refused},
    {"DelayNoThanks", "inf", Expect::Refused},
    {"LevelEndMultiplier", "0", Expect::Refused},
    {"LevelEndMultiplier", "-10", Expect::Refused},
    {"LevelEndMultiplier", "2147483647", Expect::Plays},
    {"RestartFromLevel", "-2147483648", Expect::Plays},
    {"RestartFromLevel", "2147483647", Expect::Plays},
    {"GameSpeed", "0", Expect::Refused},
    {"GameSpeed", "-8.5", Expect::Refused},
    {"GameSpeed", "1001", Expect::Refused},
    {"GameSpeed", "1e39", Expect::Refused},
    {"GameSpeed", "-inf", Expect::Refused},
    {"GameSpeed", "NaN", Expect::Refused},
    {"GameSpeed", "1000", Expect::Plays},
    {"InterstitialFrequency", "-2147483648", Expect::Plays},
    {"InterstitialFrequency", "2147483647", Expect::Plays},
    {"InterstitialCooldown", "-2147483648", Expect::Plays},
    {"InterstitialCooldown", "2147483647", Expect::Plays},
    {"ShowInterstitialsAfterLevel", "-2147483648", Expect::Plays},
    {"RateUsAfterFinishingLevel", "-2147483648", Expect::Plays},
    {"CanFailAtLevelEnd", "perhaps", Expect::Default},
    {"CanFailAtLevelEnd", "false", Expect::Plays},
    {"RoadKill", "false", Expect::Plays},
};

const char* ExpectName(Expect expect) {
  switch (expect) {
    case Expect::Refused:
      return "refused";
    case Expect::Default:
      return "default";
    case Expect::Plays:
      return "plays";
  }
  return "?";
}

TEST_F(RemoteRobustnessTest, EveryKeyWithHarmfulValuesStillPlaysALevelToAResultAndTakesNoCoins) {
  std::vector<sim::LevelReport> baseline;
  {
    LogCapture quiet;
    quiet.SetQuiet(true);
    baseline = Run(ShortLevel({}));
  }
  ASSERT_EQ(baseline.size(), 1u);
  ASSERT_TRUE(baseline[0].Won()) << "the default tuning wins the level";

  // Every key the game reads has a case.
  for (const char* key : RemoteKeys::ALL) {
    bool covered = false;
    for (const HarmfulCase& c : HARMFUL_CASES) covered = covered || std::string(c.key) == key;
    EXPECT_TRUE(covered) << "no harmful values for \"" << key << "\"";
  }

  int ended = 0;
  int won = 0;
  int warned = 0;
  std::vector<std::string> lines;
  for (const HarmfulCase& c : HARMFUL_CASES) {
    const std::string label = std::string(c.key) + " = " + c.value;
    SCOPED_TRACE(label);
    LogCapture capture;
    capture.SetQuiet(true);
    const std::vector<sim::LevelReport> reports = Run(ShortLevel({std::string(c.key) + "=" + c.value}));
    ASSERT_EQ(reports.size(), 1u);
    const sim::LevelReport& r = reports[0];
    EXPECT_NE(r.Outcome, sim::Outcome::NOT_FINISHED) << "the level never ended (" << r.Reason << ")";
    EXPECT_GE(r.CoinsAfter, r.CoinsBefore) << "the level took coins away";

    int keyWarnings = 0;
    for (const LogLine& line : capture.Lines()) {
      if (line.level == LogLevel::Warning && line.text.find(std::string("\"") + c.key + "\"") != std::string::npos) {
        ++keyWarnings;
      }
    }
    if (c.expect == Expect::Refused || c.expect == Expect::Default) {
      EXPECT_EQ(r, baseline[0]) << "the default tuning's ride: " << sim::ToJsonLine(baseline[0])
                                << "\n this ride: " << sim::ToJsonLine(r);
    }
    if (c.expect == Expect::Refused) {
      EXPECT_EQ(keyWarnings, 1) << "one warning naming the key";
      EXPECT_TRUE(capture.ContainsSubstring(c.value)) << "the warning names the value";
    } else {
      EXPECT_LE(keyWarnings, 1) << "a value is named once at most";
    }
    ended += r.Outcome != sim::Outcome::NOT_FINISHED ? 1 : 0;
    won += r.Won() ? 1 : 0;
    warned += keyWarnings > 0 ? 1 : 0;
    char line[512];
    std::snprintf(line, sizeof line, "  %-8s %-62.62s %-12s arrows %5d  coins %lld -> %-10lld %6.2f s  %s",
                  ExpectName(c.expect), label.c_str(), r.Outcome.c_str(), r.ArrowsAtFinish.value_or(0),
                  static_cast<long long>(r.CoinsBefore), static_cast<long long>(r.CoinsAfter), r.GameSeconds,
                  keyWarnings > 0 ? "warned" : "");
    lines.push_back(line);
  }

  std::printf(
      "remote robustness: a short level with one harmful remote value (default tuning: %s, %d arrows, "
      "coins %lld, %.2f s)\n",
      baseline[0].Outcome.c_str(), baseline[0].ArrowsAtFinish.value_or(0),
      static_cast<long long>(baseline[0].CoinsAfter), baseline[0].GameSeconds);
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  std::printf(
      "remote robustness: %zu cases over %zu keys: %d levels ended, %d won, %d with a warning naming the "
      "key\n",
      std::size(HARMFUL_CASES), RemoteKeys::ALL.size(), ended, won, warned);
}

// A key the game never reads (a typo), given on the command line or in a file, is named once when
// the game starts, with the key it most likely meant; the game plays on as with the default.
TEST_F(RemoteRobustnessTest, AKeyTheGameNeverReadsIsNamedOnceAtStartAndChangesNothing) {
  std::vector<sim::LevelReport> baseline;
  {
    LogCapture quiet;
    quiet.SetQuiet(true);
    baseline = Run(ShortLevel({}));
  }
  const std::string file = dir + "/tuning.json";
  WriteText(file, R"({"EnemyCoins": "{\"Minion\": 500}", "GameSpeed": 8.5})");
  struct Given {
    std::vector<std::string> pairs;
    std::string configPath;
    const char* key;
    const char* meant;
  };
  const Given cases[] = {
      {{"GameSpeeed=30"}, "", "GameSpeeed", "GameSpeed"},
      {{}, file, "EnemyCoins", "EnemyCoin"},
  };
  for (const Given& c : cases) {
    SCOPED_TRACE(c.key);
    sim::SimOptions options = ShortLevel(c.pairs);
    options.RemoteConfigPath = c.configPath;
    LogCapture capture;
    capture.SetQuiet(true);
    const std::vector<sim::LevelReport> reports = Run(options);
    int named = 0;
    for (const LogLine& line : capture.Lines()) {
      if (line.level == LogLevel::Warning && line.text.find(std::string("\"") + c.key + "\"") != std::string::npos) {
        ++named;
        EXPECT_NE(line.text.find(std::string("\"") + c.meant + "\"?"), std::string::npos) << line.text;
      }
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(reports, baseline);
  }
}

}  // namespace
}  // namespace quiver
