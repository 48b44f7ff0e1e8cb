#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/base/GameplayConsts.h"
#include "game/base/LevelNumbers.h"

namespace quiver {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

// The fold as the level progression describes it, one loop length at a time.
int32_t FoldByLoop(int32_t raw, int32_t restart) {
  int32_t c = raw;
  while (c > GameplayConsts::MAX_LEVELS) c = c + restart - GameplayConsts::MAX_LEVELS - 1;
  return c;
}

struct FoldCase {
  int32_t restart;
  int32_t raw;
  int32_t current;
};

TEST(LevelNumbers, RawLevelsFoldOntoTheAuthoredLevels) {
  const FoldCase cases[] = {
      // The default restart level 4: a loop of 17 levels after the first 20.
      {4, 1, 1},
      {4, 20, 20},
      {4, 21, 4},
      {4, 26, 9},
      {4, 27, 10},
      {4, 37, 20},
      {4, 38, 4},
      {4, 55, 4},
      // Restarting at the last level repeats it for ever.
      {20, 21, 20},
      {20, 22, 20},
      {20, 1000, 20},
      // Restarting at the first level replays all twenty.
      {1, 21, 1},
      {1, 40, 20},
      {1, 41, 1},
      // Levels at the top of the range fold without overflowing.
      {4, MAX, 4 + (MAX - 4) % 17},
      {1, MAX, 1 + (MAX - 1) % 20},
      {20, MAX, 20},
      // The first twenty are never folded, whatever the restart level.
      {7, 13, 13},
      {20, 20, 20},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(FoldLevel(c.raw, c.restart), c.current) << "R " << c.restart << ", raw " << c.raw;
  }
}

TEST(LevelNumbers, TheConstantTimeFoldMatchesTheLoopForEveryValidRestartLevel) {
  for (int32_t restart = 1; restart <= GameplayConsts::MAX_LEVELS; ++restart) {
    for (int32_t raw = -3; raw <= 400; ++raw) {
      ASSERT_EQ(FoldLevel(raw, restart), FoldByLoop(raw, restart)) << "R " << restart << ", raw " << raw;
    }
  }
}

struct ClampCase {
  int32_t remote;
  int32_t used;
};

TEST(LevelNumbers, RestartLevelsOutsideTheAuthoredLevelsAreClampedAndReportedOnce) {
  const ClampCase cases[] = {{21, 20}, {0, 1}, {-5, 1}, {MAX, 20}, {std::numeric_limits<int32_t>::min(), 1}};
  for (const ClampCase& c : cases) {
    (void)ClampRestartFromLevel(4);  // a good value in between: the next bad one is news again
    LogCapture capture;
    capture.SetQuiet(true);
    EXPECT_EQ(ClampRestartFromLevel(c.remote), c.used) << c.remote;
    EXPECT_EQ(ClampRestartFromLevel(c.remote), c.used) << c.remote;
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "remote " << c.remote << " should be reported exactly once";
    EXPECT_TRUE(capture.ContainsSubstring("\"RestartFromLevel\"")) << c.remote;
  }
}

TEST(LevelNumbers, RestartLevelsInRangeAreUsedAsTheyAreWithoutAWord) {
  LogCapture capture;
  for (int32_t restart = 1; restart <= GameplayConsts::MAX_LEVELS; ++restart)
    EXPECT_EQ(ClampRestartFromLevel(restart), restart);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(LevelNumbers, AStoredLevelBelow1ReadsAs1AndIsReportedOncePerValue) {
  for (const int32_t stored : {0, -1, std::numeric_limits<int32_t>::min()}) {
    (void)RawLevelFromStored(5);  // a good value in between: the next bad one is news again
    LogCapture capture;
    capture.SetQuiet(true);
    EXPECT_EQ(RawLevelFromStored(stored), 1) << stored;
    EXPECT_EQ(RawLevelFromStored(stored), 1) << stored;
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << stored;
  }
  LogCapture capture;
  for (const int32_t stored : {1, 2, 21, MAX}) EXPECT_EQ(RawLevelFromStored(stored), stored);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(LevelNumbers, TheNextRawLevelStaysAtTheTopOfTheRange) {
  EXPECT_EQ(NextRawLevel(1), 2);
  EXPECT_EQ(NextRawLevel(20), 21);
  EXPECT_EQ(NextRawLevel(MAX - 1), MAX);
  EXPECT_EQ(NextRawLevel(MAX), MAX);
}

}  // namespace
}  // namespace quiver
