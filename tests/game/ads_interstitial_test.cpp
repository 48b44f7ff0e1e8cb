/*
 * Checks when an interstitial may be shown and when the game asks for one. The clock and rule
 * tests drive AdsAPI over a bare World, where real time moves only by At and the helpers built on
 * it; the scheduling tests play the whole game and count the interstitials the service was asked
 * to show. An interstitial needs an initialised service, a clock past its next allowed second, a
 * high enough stored level, an ad ready and no rewarded video asked for at that level. Tests of
 * one condition satisfy the others first, often with a frequency of 0 and a stored level above 3.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "ads_fixture.h"
#include "game/core/Gameplay.h"

namespace quiver {
namespace {

using InterstitialClockTest = testing::AdsFacadeTest;
using InterstitialRuleTest = testing::AdsFacadeTest;
using InterstitialSchedulingTest = testing::AdsGameTest;

// The clock works in whole seconds and must be passed, not just met. Init at 0.4 counts as second
// 0, so the next time is 0 + 35 = 35; 35.99 still reads 35 and fails, while 36.0 is the first
// moment that passes.
TEST_F(InterstitialClockTest, InitAtFourTenthsOfASecondAllowsTheFirstInterstitialOnlyWhenTheClockReads36) {
  At(0.4);
  AdsAPI::Init();
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), 35);
  struct Check {
    double at;
    bool reached;
  };
  for (const Check c :
       {Check{1.0, false}, Check{35.0, false}, Check{35.99, false}, Check{36.0, true}, Check{40.5, true}}) {
    RunUntil(c.at);
    EXPECT_EQ(AdsAPI::IsInterstitialCooldownReached(), c.reached) << "at " << c.at;
  }
}

// The wait is 35 s after a dismissal and 60 s after a paid reward, plus the second needed to pass
// it: 100 + 35 = 135 allows 136, and 100 + 60 = 160 allows 161.
TEST_F(InterstitialClockTest, TheClockIsSetFromTheMomentOfADismissalOrAPaidReward) {
  struct Case {
    double at;    // when the event comes
    bool reward;  // a paid rewarded video (else a dismissed interstitial)
    int32_t firstAllowed;
  };
  const Case cases[] = {
      {100.0, false, 136}, {100.9, false, 136},  // truncated: still second 100
      {101.0, false, 137}, {100.0, true, 161},  {100.9, true, 161},
  };
  for (const Case& c : cases) {
    // A new World starts real time again at zero. Without it the second case would ask At to go
    // back from 136 to 100.9, which its assertion refuses.
    SetUp();
    At(c.at);
    if (c.reward) {
      AdsAPI::HandleRewardedVideoReceivedReward("", "", 0.0f);
    } else {
      AdsAPI::HandleInterstitialAdsDismissed("");
    }
    At(c.firstAllowed - 0.01);
    EXPECT_FALSE(AdsAPI::IsInterstitialCooldownReached()) << c.at << (c.reward ? " reward" : " dismissal");
    At(c.firstAllowed);
    EXPECT_TRUE(AdsAPI::IsInterstitialCooldownReached()) << c.at << (c.reward ? " reward" : " dismissal");
    TearDown();
  }
}

// Each call counts from the current second, here 10, and not from the earlier target: 100 and then
// 5 gives 15, not 115. Adding INT_MAX to 10 would overflow, so the result stops at INT_MAX;
// INT_MIN + 10 fits and leaves a time long past.
TEST_F(InterstitialClockTest, SettingTheClockReplacesTheOldTimeAndSaturates) {
  At(10.0);
  AdsAPI::IncrementInterstitialTime(100);
  AdsAPI::IncrementInterstitialTime(5);
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), 15);
  AdsAPI::IncrementInterstitialTime(INT_MAX);
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), INT_MAX);
  EXPECT_FALSE(AdsAPI::IsInterstitialCooldownReached());
  AdsAPI::IncrementInterstitialTime(INT_MIN);
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), INT_MIN + 10);
  EXPECT_TRUE(AdsAPI::IsInterstitialCooldownReached());
}

// The frequency sets the wait after Init and the cooldown the wait after a paid reward. Both count
// from second 3, as 3.5 is truncated: 3 + 10 = 13 and 3 + 20 = 23.
TEST_F(InterstitialClockTest, RemoteFrequencyAndCooldownSetTheClock) {
  SetRemote("InterstitialFrequency", "10");
  SetRemote("InterstitialCooldown", "20");
  At(3.5);
  AdsAPI::Init();
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), 13);
  AdsAPI::HandleRewardedVideoReceivedReward("", "", 0.0f);
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), 23);
}

// [SECTION] the level rule and the other conditions

TEST_F(InterstitialRuleTest, TheStoredLevelMustExceedShowInterstitialsAfterLevel) {
  struct Case {
    std::optional<int32_t> storedLevel;  // none: no "Level" key (raw level 1)
    const char* afterLevel;              // remote "ShowInterstitialsAfterLevel", or null for the default 3
    bool allowed;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, false},
      {1, nullptr, false},
      {3, nullptr, false},
      {4, nullptr, true},
      {25, nullptr, true},
      {5, "5", false},
      {6, "5", true},
      {1, "0", true},
  };
  for (const Case& c : cases) {
    SetUp();
    // InitAndLoad reads its waiting times from the script, so the script has to be set before that
    // call.
    Script("init=0,load=0");
    SetRemote("InterstitialFrequency", "0");
    if (c.afterLevel) SetRemote("ShowInterstitialsAfterLevel", c.afterLevel);
    if (c.storedLevel) SetRawLevel(*c.storedLevel);
    InitAndLoad();
    // With a frequency of 0, Init in second 0 sets the next time to 0, which InitAndLoad's 0.125 s
    // does not pass. Running to 2.0 opens the clock, so only the level rule can decide the result.
    RunUntil(2.0);
    ASSERT_TRUE(AdsAPI::IsInterstitialCooldownReached());
    EXPECT_EQ(AdsAPI::CanShowInterstitials(), c.allowed)
        << "stored " << c.storedLevel.value_or(0) << " after " << (c.afterLevel ? c.afterLevel : "3");
    // ShowInterstitial must apply the rule itself, even when the caller has not asked
    // CanShowInterstitials.
    AdsAPI::ShowInterstitial(AdsAPI::rawLevel());
    EXPECT_EQ(Ads().Showing() == sdk::FullScreenAd::Interstitial, c.allowed);
    TearDown();
  }
}

TEST_F(InterstitialRuleTest, NoInterstitialBeforeInitialisationBeforeTheClockOrWithoutOneReady) {
  SetRawLevel(10);
  SetRemote("InterstitialFrequency", "0");
  Script("init=5,load=0");
  AdsAPI::Init();
  RunUntil(4.0);
  EXPECT_TRUE(AdsAPI::IsInterstitialCooldownReached());
  EXPECT_FALSE(AdsAPI::CanShowInterstitials()) << "not initialised yet";
  // Initialisation comes at 5 s and loading takes no time, so a quarter of a second later the last
  // missing condition is met.
  RunUntil(5.25);
  EXPECT_TRUE(AdsAPI::CanShowInterstitials());
  AdsAPI::IncrementInterstitialTime(30);
  EXPECT_FALSE(AdsAPI::CanShowInterstitials()) << "clock";
  // Moves the next time to 5 - 1 = 4, which second 5 has passed. An increment of 0 would give 5
  // and keep the clock closed, hiding the reason tested next.
  AdsAPI::IncrementInterstitialTime(-1);
  Script("interstitial=none");
  EXPECT_FALSE(AdsAPI::CanShowInterstitials()) << "none ready";
  AdsAPI::ShowInterstitial(10);
  EXPECT_EQ(Ads().Asked().InterstitialsShown, 0);
}

// The call to ShowRewarded is what spares the level, whatever becomes of the video, and only for
// the level it names: a video at level 4 leaves level 5 its interstitial. No row uses a paid
// video, since its 60 s wait would block the interstitial by itself.
TEST_F(InterstitialRuleTest, ARewardedVideoAskedForALevelSparesThatLevelItsInterstitial) {
  struct Case {
    const char* name;
    std::optional<int32_t> watchedAt;  // the level of the ShowRewarded call, if any
    const char* outcome;               // how the video goes
    bool interstitialAfterLevel5;
  };
  const Case cases[] = {
      {"video at level 5, closed early", 5, "closes-early", false},
      {"video at level 5, none available", 5, "unavailable", false},
      {"video at level 5, failed", 5, "fails", false},
      {"video at level 4 only", 4, "closes-early", true},
      {"no video", std::nullopt, "closes-early", true},
  };
  for (const Case& c : cases) {
    SetUp();
    Script(std::string("init=0,load=0,") + c.outcome);
    SetRemote("InterstitialFrequency", "0");
    SetRawLevel(5);
    InitAndLoad();
    if (c.watchedAt) {
      AdsAPI::ShowRewarded(*c.watchedAt, [](bool) {});
      RunUntil(world->GetTime().RealTime + 2.0);
    }
    // The row without a video needs this second: InitAndLoad ends at 0.125 s, where the clock
    // still reads 0 and a next time of 0 is not passed. At 1.125 s it is.
    RunUntil(world->GetTime().RealTime + 1.0);
    ASSERT_EQ(Ads().Showing(), sdk::FullScreenAd::None) << c.name;
    AdsAPI::ShowInterstitial(5);
    EXPECT_EQ(Ads().Showing() == sdk::FullScreenAd::Interstitial, c.interstitialAfterLevel5) << c.name;
    TearDown();
  }
}

// [SECTION] when the game asks: before or after the won popup

TEST_F(InterstitialSchedulingTest, BeforeThePopupTheAttemptComesOneRealSecondAfterTheWinEvenWhenTheGameIsSlowed) {
  // A delay in game time would never end at scale 0 and would take 4 s at 0.25. Checks at 0.9 s
  // and 1.1 s after the win pin it to one real second at each scale.
  for (const float timeScale : {1.0f, 0.0f, 0.25f}) {
    SetUp();
    Prefs().SetInt("Level", 5);
    SetRemote("InterstitialFrequency", "0");
    StartGameWithAds("init=0,load=0");
    // Lets the ads initialise and load, and moves the clock past the second in which the frequency
    // of 0 was applied.
    host->RunSeconds(1.5f);
    world->SetTimeScale(timeScale);
    Gameplay& gameplay = *LoadedGameplay();
    gameplay.HandleGameStarted();
    gameplay.RaiseLevelFinished();
    host->RunSeconds(0.9f);
    EXPECT_EQ(Ads().Asked().InterstitialsShown, 0) << "time scale " << timeScale;
    host->RunSeconds(0.2f);
    EXPECT_EQ(Ads().Asked().InterstitialsShown, 1) << "time scale " << timeScale;
    EXPECT_EQ(Ads().Showing(), sdk::FullScreenAd::Interstitial);
    // Leaving the popup asks for none: the level had its attempt.
    gameplay.RaiseNextLevelRequested();
    EXPECT_EQ(Ads().Asked().InterstitialsShown, 1);
    TearDown();
  }
}

TEST_F(InterstitialSchedulingTest, AfterThePopupTheAttemptComesWhenThePlayerLeavesForTheNextLevel) {
  Prefs().SetInt("Level", 5);
  SetRemote("InterstitialFrequency", "0");
  SetRemote("ShowInterstitialsBeforeLevelEndPopup", "false");
  StartGameWithAds("init=0,load=0");
  host->RunSeconds(1.5f);
  Gameplay& gameplay = *LoadedGameplay();
  gameplay.HandleGameStarted();
  gameplay.RaiseLevelFinished();
  // Three seconds is well beyond the one-second delay of the other mode, so a zero here shows that
  // the win alone asks for nothing.
  host->RunSeconds(3.0f);
  EXPECT_EQ(Ads().Asked().InterstitialsShown, 0);
  gameplay.RaiseNextLevelRequested();
  // No frame runs after the request, so the attempt has to be made within the call itself.
  EXPECT_EQ(Ads().Asked().InterstitialsShown, 1);
}

// Level and clock would allow an interstitial here, so the zero comes from the failure. The two
// waits of 2 s would expose a delayed attempt after the failure or after the restart.
TEST_F(InterstitialSchedulingTest, AFailedLevelAsksForNoInterstitialEitherWay) {
  for (const char* before : {"true", "false"}) {
    SetUp();
    Prefs().SetInt("Level", 5);
    SetRemote("InterstitialFrequency", "0");
    SetRemote("ShowInterstitialsBeforeLevelEndPopup", before);
    StartGameWithAds("init=0,load=0");
    host->RunSeconds(1.5f);
    Gameplay& gameplay = *LoadedGameplay();
    gameplay.HandleGameStarted();
    gameplay.RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
    host->RunSeconds(2.0f);
    gameplay.RaiseRestartLevelRequested();
    FinishLevelChange();
    host->RunSeconds(2.0f);
    EXPECT_EQ(Ads().Asked().InterstitialsShown, 0) << "before the popup: " << before;
    TearDown();
  }
}

TEST_F(InterstitialSchedulingTest, TheDelayedAttemptNamesTheLevelWonEvenAfterTheNextOneLoaded) {
  // The player leaves the popup at once; the attempt a second later still belongs to level 5, the
  // level a video was watched in, so it is spared.
  Prefs().SetInt("Level", 5);
  SetRemote("InterstitialFrequency", "0");
  // The video closes early so that no reward is paid; a paid one would hold the clock for 60 s and
  // give a zero for the wrong reason.
  StartGameWithAds("init=0,load=0,closes-early");
  host->RunSeconds(1.5f);
  AdsAPI::ShowRewarded(5, [](bool) {});
  host->RunSeconds(2.0f);
  WinAndLoadNext();
  // Passes the one-second delay with the next level loaded. An attempt that named that level
  // instead of 5 would not be spared, and the count would be 1.
  host->RunSeconds(1.5f);
  EXPECT_EQ(Ads().Asked().InterstitialsShown, 0);
}

}  // namespace
}  // namespace quiver
