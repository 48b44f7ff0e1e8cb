// The fallback level: what the game plays when a level file is missing or cannot be built, so that
// a save pointing at such a level never dead-ends the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "game/content/level/FallbackLevel.h"
#include "game/content/level/LevelLoading.h"
#include "tools/sim/LevelReport.h"
#include "shipped_levels_fixture.h"
#include "sim_fixture.h"

namespace quiver {
namespace {

using sim::LevelReport;

TEST(FallbackLevel, ItsTextPassesTheLevelFilesJudgementAndMakesAWinnableLosableLevel) {
  const LevelLoadResult read = ParseLevelText(FALLBACK_LEVEL_NAME, FallbackLevelText());
  // Stops the test here, because the level is dereferenced on the next line.
  ASSERT_TRUE(read.Ok()) << ::testing::PrintToString(read.Problems);
  const LevelFile& level = *read.Level;
  EXPECT_FALSE(level.Gates.empty());
  EXPECT_FALSE(level.Enemies.empty());
  EXPECT_TRUE(level.HasFinishLine);
  // One boss among the end enemies is enough; the others may be ordinary.
  EXPECT_TRUE(std::any_of(level.StandardEnd.Enemies.begin(), level.StandardEnd.Enemies.end(),
                          [](const LevelEndEnemy& enemy) { return enemy.Boss; }))
      << "the standard end is only won by downing a boss";
  EXPECT_FALSE(level.BonusEnd.Platforms.empty());
  EXPECT_NE(FallbackLevel(), nullptr);
}

class FallbackRunTest : public testing::SimTest {
 protected:
  // The level folder starts empty, so a level counts as missing unless the test ships or writes
  // its file. The player folder is only named here, not created.
  void SetUp() override {
    SimTest::SetUp();
    levels = dir + "/levels";
    std::filesystem::create_directory(levels);
    data = dir + "/player";
  }

  // Copies shipped level file n into the test's level folder.
  void Ship(int n) const {
    // Throws if the source is missing or the target already exists, so a level can be shipped only
    // once per test.
    std::filesystem::copy_file(testing::ShippedLevelsFolder() / LevelFileName(n),
                               std::filesystem::path(levels) / LevelFileName(n));
  }

  // The common setup of a run: the test's own level and player folders, with the bot and the
  // number of levels to play chosen by the caller.
  [[nodiscard]] sim::SimOptions Options(const std::string& bot, int levelsToPlay) const {
    sim::SimOptions options;
    options.LevelDir = levels;
    options.DataDir = data;
    options.Bot = bot;
    options.Levels = levelsToPlay;
    options.LevelTimeLimit = 120.0f;
    return options;
  }

  // Opens a new store on the player's file, so it shows what the run left there rather than a
  // value held in memory. A missing entry reads as 1, the same as a save at the first level.
  [[nodiscard]] int32_t StoredLevel() const {
    return FilePreferenceStore(data + "/preferences.txt").GetInt("Level", 1);
  }

  // Counts log lines that contain the text, not occurrences: a line holding it twice counts once.
  // A short text also matches longer messages that include it.
  static int Lines(const LogCapture& capture, const std::string& part) {
    return static_cast<int>(std::count_if(capture.Lines().begin(), capture.Lines().end(), [&part](const LogLine& line) {
      return line.text.find(part) != std::string::npos;
    }));
  }

  std::string levels;
  std::string data;
};

TEST_F(FallbackRunTest, AMissingLevelFilePlaysTheFallbackAndTheRunGoesOnToTheNextLevel) {
  Ship(1);
  Ship(3);  // Level_2.json is missing
  LogCapture capture;
  capture.SetQuiet(true);
  const std::vector<LevelReport> reports = Run(Options("planner", 3));
  // The reports are indexed below, so a wrong count must end the test first.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].Scene, "Level_1");
  EXPECT_EQ(reports[1].Scene, "Level_2");
  EXPECT_EQ(reports[1].Outcome, sim::Outcome::WON) << "the planner wins the fallback level";
  EXPECT_TRUE(reports[1].ArrowsAtFinish.has_value());
  EXPECT_EQ(reports[2].Scene, "Level_3") << "the level after the fallback is the authored one";
  // Winning levels 1 and 2 brings the save to 3. The bound is open upwards because the result of
  // level 3 is not fixed here, and a win there may move the save further.
  EXPECT_GE(StoredLevel(), 3) << "winning the fallback level is saved as progress";
  EXPECT_EQ(Lines(capture, "Level_2.json: cannot be opened at " + levels + "/Level_2.json"), 1);
  EXPECT_EQ(Lines(capture, "Level 2: Level_2.json could not be built; playing the fallback level instead"), 1);
  // The full message matched above contains these words too, so a count of 1 means that message is
  // the only mention: levels 1 and 3 were built from their files.
  EXPECT_EQ(Lines(capture, "fallback level"), 1) << "only the missing level falls back";
}

TEST_F(FallbackRunTest, AFallbackLevelLostIsPlayedAgainAndItsProblemIsLoggedOnce) {
  // Level_1.json is missing; a ride that never steers takes every costly middle gate.
  LogCapture capture;
  capture.SetQuiet(true);
  // Asks for two plays. A loss does not advance the save, so both are of level 1.
  const std::vector<LevelReport> reports = Run(Options("straight", 2));
  ASSERT_EQ(reports.size(), 2u);
  for (const LevelReport& report : reports) {
    EXPECT_EQ(report.Scene, "Level_1");
    EXPECT_EQ(report.Outcome, sim::Outcome::LOST);
  }
  EXPECT_EQ(StoredLevel(), 1);
  // Two plays but one line: the replay must not log the problem again.
  EXPECT_EQ(Lines(capture, "playing the fallback level instead"), 1);
}

TEST_F(FallbackRunTest, ALevelFileWithProblemsPlaysTheFallbackNamingTheProblem) {
  // Readable JSON in a file that exists, so the fallback is reached through the level's content
  // being refused and not through a failed open.
  WriteText(levels + "/" + LevelFileName(1), R"({"format": 1, "tracks": []})");
  LogCapture capture;
  capture.SetQuiet(true);
  const std::vector<LevelReport> reports = Run(Options("planner", 1));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Outcome, sim::Outcome::WON);
  // At least one, since the file may have more than one problem with its tracks; the fallback
  // message itself must come exactly once.
  EXPECT_GE(Lines(capture, "Level_1.json: tracks"), 1);
  EXPECT_EQ(Lines(capture, "Level 1: Level_1.json could not be built; playing the fallback level instead"), 1);
}

// A save at one of these levels starts the authored level and plays it to a result (the files
// must be in the source tree's levels/ folder: no fallback is played).
TEST_F(FallbackRunTest, SavesAtLaterLevelsStartARealRunThatReachesAResult) {
  for (const int32_t saved : {6, 13, 20}) {
    SCOPED_TRACE(saved);
    // A folder for each save keeps the progress of one run from changing where the next one
    // starts.
    const std::string player = dir + "/player-" + std::to_string(saved);
    std::filesystem::create_directory(player);
    // The temporary store is gone at the end of this statement, before the run opens the same
    // file. The key must match the one StoredLevel reads.
    FilePreferenceStore(player + "/preferences.txt").SetInt("Level", saved);
    sim::SimOptions options = Options("planner", 1);
    options.LevelDir = testing::ShippedLevelsFolder().string();
    options.DataDir = player;
    LogCapture capture;
    capture.SetQuiet(true);
    const std::vector<LevelReport> reports = Run(options);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Scene, "Level_" + std::to_string(saved));
    // A win and a loss both count as a result; only a run that ends without either fails.
    EXPECT_NE(reports[0].Outcome, sim::Outcome::NOT_FINISHED) << reports[0].Reason;
    EXPECT_FALSE(reports[0].Events.empty());
    // The scene name cannot tell the two apart, because a fallback plays under the name of the
    // level it replaces. Only the log shows that the authored file was used.
    EXPECT_EQ(Lines(capture, "fallback level"), 0) << LevelFileName(saved) << " is not in levels/";
  }
}

}  // namespace
}  // namespace quiver
