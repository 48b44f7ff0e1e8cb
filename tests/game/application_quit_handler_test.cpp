/*
 * Quits the game at chosen moments of a level and reads back which coins and which level the
 * preferences hold for the next launch. A table row is a list of steps applied to the loaded
 * Gameplay, followed by the world's quit notification. Two further tests cover a win already
 * counted by moving on to the next level, and a win at the largest level number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "game_fixture.h"

namespace quiver {
namespace {

// What happened in the level before the player quit, and what the next launch finds stored.
struct QuitCase {
  const char* what;
  std::vector<std::function<void(Gameplay&)>> steps;
  int32_t coinsStored;  // from 100 before the level
  int32_t levelStored;  // from raw level 7
};

using ApplicationQuitHandlerTest = testing::GameTest;

void Earn(int32_t coins) { WalletAPI::Instance().UpdateCoins(coins); }

TEST_F(ApplicationQuitHandlerTest, QuittingStoresTheBalanceAndAdvancesOnlyAWonLevelNotYetLeft) {
  const auto started = [](Gameplay& g) { g.HandleGameStarted(); };
  const auto finishLine = [](Gameplay& g) { g.RaisePassedFinishLine(10); };
  const auto won = [](Gameplay& g) { g.RaiseLevelFinished(); };
  const auto next = [](Gameplay& g) { g.RaiseNextLevelRequested(); };
  const auto failed = [](Gameplay& g) { g.RaiseLevelFailed(LevelFailReason::missed_boss, 3); };
  const auto outOfArrows = [](Gameplay& g) { g.RaiseLevelFailed(LevelFailReason::out_of_arrows, 0); };
  const auto earn35 = [](Gameplay&) { Earn(35); };
  const auto earn20 = [](Gameplay&) { Earn(20); };
  // The bonus run raises the multiplier platform by platform; a kill there is held back already
  // multiplied (7 held back at 3.3 is 23 coins, what finishing the run pays at factor 1).
  const auto bonusPlatform = [](Gameplay&) { WalletAPI::Instance().Multiplier = 3.3f; };
  const auto earn7 = [](Gameplay&) { Earn(7); };
  const auto lastPlatform = [](Gameplay&) { WalletAPI::Instance().Multiplier = 7.3f; };

  // Each row starts from 100 coins and level 7. At the won popup the held-back 20 are added and
  // the level steps to 8; once the next level is requested, the quit leaves both at 100 and 7. In
  // the last row the 7 coins were multiplied when earned, so the later 7.3 does not count: 123,
  // not 151.
  const QuitCase cases[] = {
      {"during the gate run", {started, earn35}, 135, 7},
      {"at the won popup with coins held back", {started, finishLine, earn20, won}, 120, 8},
      {"after the next level was requested, before the old scene unloaded",
       {started, finishLine, earn20, won, next},
       100,
       7},
      {"at the lose popup of the standard end", {started, finishLine, earn20, failed}, 120, 7},
      {"at the lose popup on the track", {started, earn20, outOfArrows}, 120, 7},
      {"in the bonus run with coins held back", {started, finishLine, bonusPlatform, earn7}, 123, 7},
      {"in the bonus run after the multiplier rose further",
       {started, finishLine, bonusPlatform, earn7, lastPlatform},
       123,
       7},
  };
  for (const QuitCase& c : cases) {
    // The framework has already run SetUp before the body, so each row first tears that world down
    // and starts from a new one.
    TearDown();
    SetUp();
    // Stored before StartGame, so that the game starts from these values.
    Prefs().SetInt("Coins", 100);
    Prefs().SetInt("Level", 7);
    StartGame();
    Gameplay& gameplay = *LoadedGameplay();
    // No frame runs between the steps or before the quit, which is what keeps the old scene loaded
    // after the next level was requested.
    for (const auto& step : c.steps) step(gameplay);
    world->NotifyApplicationQuit();
    EXPECT_EQ(Prefs().GetInt("Coins", 0), c.coinsStored) << c.what;
    EXPECT_EQ(Prefs().GetInt("Level", 1), c.levelStored) << c.what;
  }
}

TEST_F(ApplicationQuitHandlerTest, AWinOfAnEarlierLevelDoesNotCountOnceTheNextLevelIsPlayed) {
  Prefs().SetInt("Level", 7);
  StartGame();
  LoadedGameplay()->RaiseLevelFinished();
  LoadedGameplay()->RaiseNextLevelRequested();
  // The win of level 7 is settled by this change of level; the quit below must leave 8 and not
  // count it again as 9.
  ASSERT_TRUE(host->RunUntil([this] { return LoadedLevelName() == "Level_8"; }, 10));
  LoadedGameplay()->HandleGameStarted();
  world->NotifyApplicationQuit();
  EXPECT_EQ(Prefs().GetInt("Level", 1), 8);
}

TEST_F(ApplicationQuitHandlerTest, QuittingAtTheWonPopupOfTheHighestLevelKeepsTheLevelAtTheTop) {
  // One more than this value does not fit in int32_t, so the step to the next level has to stop
  // here instead of overflowing.
  Prefs().SetInt("Level", std::numeric_limits<int32_t>::max());
  StartGame();
  LoadedGameplay()->RaiseLevelFinished();
  world->NotifyApplicationQuit();
  EXPECT_EQ(Prefs().GetInt("Level", 1), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace quiver
