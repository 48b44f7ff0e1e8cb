/*
 * Runs the whole game headless with scripted ads and checks when the cross-promotion is requested
 * and when it is taken away. Each test loads a level through StartGameWithAds, signals a run start
 * with HandleGameStarted on the currently loaded Gameplay, then reads the ad service's visibility
 * flag or its show and hide counters. The counters catch repeated or needless requests that the
 * flag alone would miss.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "game/core/Gameplay.h"
#include "game/core/CrossPromoDisplayer.h"

namespace quiver {
namespace {

using CrossPromoTest = testing::AdsGameTest;

// A run start closes the window for good: with initialisation at 2 s and the start at 1 s, not
// even one show may be requested by 3 s.
TEST_F(CrossPromoTest, ShowsFromTheLaterOfLevelLoadAndInitialisationUntilTheRunStarts) {
  struct Case {
    const char* name;
    float initSeconds;  // when the service reports initialised
    float startAt;      // when the player starts the run (< 0: not within the test)
    bool shownAt3s;
    int shows;  // cross-promotion show requests by then
  };
  const Case cases[] = {
      {"initialised long after the load, waiting", 2.0f, -1.0f, true, 1},
      {"initialised with the load, waiting", 0.0f, -1.0f, true, 1},
      {"initialised, then the run starts", 0.0f, 2.5f, false, 1},
      {"the run starts before initialisation", 2.0f, 1.0f, false, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    StartGameWithAds("init=" + std::to_string(c.initSeconds));
    Gameplay& gameplay = *LoadedGameplay();
    if (c.startAt >= 0.0f) {
      host->RunSeconds(c.startAt);
      gameplay.HandleGameStarted();
      // Runs the remainder, such as 2.5 s + 0.5 s, so that both branches are checked 3 s after the
      // load.
      host->RunSeconds(3.0f - c.startAt);
    } else {
      host->RunSeconds(3.0f);
    }
    EXPECT_EQ(Ads().IsCrossPromoVisible(), c.shownAt3s) << c.name;
    EXPECT_EQ(Ads().Asked().CrossPromoShows, c.shows) << c.name;
    TearDown();
  }
}

TEST_F(CrossPromoTest, EveryLoadedLevelShowsItAgainUntilItsOwnRunStarts) {
  StartGameWithAds("init=0");
  host->RunSeconds(0.5f);
  for (int level = 1; level <= 3; ++level) {
    EXPECT_TRUE(Ads().IsCrossPromoVisible()) << "level " << level << " waits";
    LoadedGameplay()->HandleGameStarted();
    EXPECT_FALSE(Ads().IsCrossPromoVisible()) << "level " << level << " runs";
    // Level 2 is also failed and restarted, so reloading the same level must show it anew. Its
    // second run start then hides it before the win below.
    if (level == 2) {
      LoadedGameplay()->RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
      LoadedGameplay()->RaiseRestartLevelRequested();
      FinishLevelChange();
      EXPECT_TRUE(Ads().IsCrossPromoVisible()) << "level 2 again";
      LoadedGameplay()->HandleGameStarted();
    }
    WinAndLoadNext();
  }
  EXPECT_EQ(Ads().Asked().CrossPromoShows, 5);  // the first load, levels 2, 2 again, 3, 4
  // One hide per run start: levels 1, 2, 2 again and 3. Level 4 is loaded but not started, so
  // shows lead by one.
  EXPECT_EQ(Ads().Asked().CrossPromoHides, 4);
}

TEST_F(CrossPromoTest, OnlyTheLoadedLevelsRunStartHidesIt) {
  StartGameWithAds("init=0");
  host->RunSeconds(0.5f);
  WinAndLoadNext();
  ASSERT_TRUE(Ads().IsCrossPromoVisible());
  // The displayer forgets the levels that are gone: only the current level's start counts.
  CrossPromoDisplayer* displayer = world->FindObjectOfType<CrossPromoDisplayer>();
  ASSERT_NE(displayer, nullptr);
  EXPECT_FALSE(displayer->IsGameStarted());
  LoadedGameplay()->HandleGameStarted();
  EXPECT_TRUE(displayer->IsGameStarted());
  EXPECT_FALSE(Ads().IsCrossPromoVisible());
}

TEST_F(CrossPromoTest, AskedToShowWhileTheRunIsUnderWayItStaysHidden) {
  StartGameWithAds("init=0");
  host->RunSeconds(0.5f);
  LoadedGameplay()->HandleGameStarted();
  CrossPromoDisplayer* displayer = world->FindObjectOfType<CrossPromoDisplayer>();
  // Asked to show while the run is under way, it stays hidden.
  displayer->Show();
  EXPECT_FALSE(Ads().IsCrossPromoVisible());
}

// Both counters must stay at zero through a load, a run start and a level change, so a hide
// without a show would fail too.
TEST_F(CrossPromoTest, WhenDisabledRemotelyItIsNeverShownOrHidden) {
  SetRemote("IsCrossPromoEnabled", "false");
  StartGameWithAds("init=0");
  host->RunSeconds(1.0f);
  LoadedGameplay()->HandleGameStarted();
  WinAndLoadNext();
  host->RunSeconds(1.0f);
  EXPECT_EQ(Ads().Asked().CrossPromoShows, 0);
  EXPECT_EQ(Ads().Asked().CrossPromoHides, 0);
}

}  // namespace
}  // namespace quiver
