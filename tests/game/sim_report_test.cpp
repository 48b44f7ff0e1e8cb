/*
 * Checks the JSON line written for a LevelReport: the order of its members, the rounding of times,
 * how absent values appear, and that broken bytes in a name do not break the line. The tests start
 * from the report WonLevel fills in and change what they are about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sim/LevelReport.h"

namespace quiver::sim {
namespace {

LevelReport WonLevel() {
  LevelReport r;
  r.RawLevel = 23;
  r.Scene = "Level_4";
  r.EndType = "standard";
  r.Outcome = Outcome::WON;
  r.ArrowsAtFinish = 42;
  r.CoinsBefore = 120;
  r.CoinsAfter = 310;
  // Finer than the line keeps: with three decimals 27.34951 becomes 27.35, and the first event's
  // 0.0166666 becomes 0.017.
  r.GameSeconds = 27.34951;
  r.Frames = 1641;
  r.Events = {{"GameStarted", 0.0166666, std::nullopt, ""},
              {"PassedFinishLine", 24.1, 42, ""},
              {"LevelFinished", 27.34951, std::nullopt, ""}};
  return r;
}

TEST(LevelReportTest, AReportIsOneJsonLineWithTheMembersInOrder) {
  const std::string line = ToJsonLine(WonLevel());
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // The ordered type keeps the members as they stand in the text; plain nlohmann::json sorts its
  // keys and would hide a wrong order.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(line);
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "scene", "end_type", "outcome", "reason", "arrows_at_finish",
                                            "coins_before", "coins_after", "game_seconds", "frames", "events"}));
  EXPECT_EQ(json["level"], 23);
  EXPECT_EQ(json["scene"], "Level_4");
  EXPECT_EQ(json["outcome"], "won");
  EXPECT_TRUE(json["reason"].is_null());
  EXPECT_EQ(json["arrows_at_finish"], 42);
  EXPECT_EQ(json["coins_before"], 120);
  EXPECT_EQ(json["coins_after"], 310);
  EXPECT_DOUBLE_EQ(json["game_seconds"].get<double>(), 27.35);  // to the millisecond
  ASSERT_TRUE(json["events"].is_array());
  ASSERT_EQ(json["events"].size(), 3u);
  // Comparing the whole object also shows that an event without arrows or a reason leaves those
  // members out, while an absent reason of the report itself is written as null.
  EXPECT_EQ(json["events"][0], nlohmann::ordered_json::parse(R"({"event":"GameStarted","time":0.017})"));
  EXPECT_EQ(json["events"][1],
            nlohmann::ordered_json::parse(R"({"event":"PassedFinishLine","time":24.1,"arrows":42})"));
}

TEST(LevelReportTest, AMissingFinishAndAFailReasonAreWrittenPlainly) {
  LevelReport r = WonLevel();
  r.Outcome = Outcome::LOST;
  r.Reason = "out_of_arrows";
  r.ArrowsAtFinish.reset();
  // Zero arrows is a value and not an absence: the event must write 0, while the count reset above
  // must come out as null.
  r.Events = {{"LevelFailed", 3.0, 0, "out_of_arrows"}};
  const nlohmann::json json = nlohmann::json::parse(ToJsonLine(r));
  EXPECT_EQ(json["outcome"], "lost");
  EXPECT_EQ(json["reason"], "out_of_arrows");
  EXPECT_TRUE(json["arrows_at_finish"].is_null());
  EXPECT_EQ(json["events"][0]["reason"], "out_of_arrows");
  EXPECT_EQ(json["events"][0]["arrows"], 0);
}

TEST(LevelReportTest, NamesWithBrokenBytesStillGiveValidJson) {
  LevelReport r = WonLevel();
  // The byte 0xff cannot occur in UTF-8, so copying the name unchanged would make the line invalid
  // JSON.
  r.Scene = std::string("Level_\xff");
  const std::string line = ToJsonLine(r);
  EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

}  // namespace
}  // namespace quiver::sim
