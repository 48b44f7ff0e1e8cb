#pragma once
// Whole runs of quiver-sim's runner in the test process: a temporary folder for level files,
// traces and data folders, and the game's process-wide facades reset around every run (one runner
// per process is the rule outside tests).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/sim/LevelReport.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimRunner.h"
#include "game_fixture.h"

namespace quiver::testing {

// A short straight level: one row with a small gate on the left and a big one on the right, an
// enemy in the middle of the road, and the finish line near the end.
inline constexpr const char* SIM_TEST_LEVEL = R"({
  "format": 1,
  "name": "sim test",
  "tracks": [{"name": "main", "width": 6, "points": [[0, 0, 0], [0, 0, 30], [0, 0, 60]]}],
  "gates": [{"at": 0.3, "left": {"op": "add", "amount": 1}, "right": {"op": "add", "amount": 40}}],
  "enemies": [{"kind": "minion", "at": 0.6, "x": 0}],
  "finishLine": {"at": 0.9},
  "arrows": {"pool": 100, "active": 10}
})";

class SimTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    char folder[] = "/tmp/quiver-sim-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
    levelFile = dir + "/Level_sim.json";
    WriteText(levelFile, SIM_TEST_LEVEL);
  }
  void TearDown() override {
    GameTest::TearDown();
    const std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  static void WriteText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }

  // Options for the test level, played by bot.
  [[nodiscard]] sim::SimOptions LevelOptions(const std::string& bot) const {
    sim::SimOptions options;
    options.LevelFile = levelFile;
    options.Bot = bot;
    options.LevelTimeLimit = 30.0f;
    return options;
  }

  // One whole run, in a fresh World, with fresh facades before and after.
  std::vector<sim::LevelReport> Run(const sim::SimOptions& options, int expectedCode = sim::EXIT_RUN_OK,
                                    std::unique_ptr<sim::Bot> bot = nullptr) {
    ResetFacades();
    std::vector<sim::LevelReport> reports;
    {
      sim::SimRunner runner(options);
      if (bot) runner.SetBot(std::move(bot));
      runner.OnLevelReport = [&reports](const sim::LevelReport& r) { reports.push_back(r); };
      EXPECT_EQ(runner.Run(), expectedCode) << runner.Error();
      EXPECT_EQ(reports, runner.Reports());
    }
    ResetFacades();
    return reports;
  }

  std::string dir;
  std::string levelFile;
};

}  // namespace quiver::testing
