/*
 * Asks for rewarded videos through AdsAPI::ShowRewarded and records every answer of the callback
 * in a vector, so one comparison checks both how often it was called and with what. The first test
 * hands the service's reports to the AdsAPI handlers itself, in several orders; later ones let a
 * scripted service play the video while time runs. The rest cover a report with no video waiting,
 * the development environment, a missing service and a destroyed world. AdsAPI is reached through
 * static calls, so the table tests set up the fixture anew for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"

namespace quiver {
namespace {

using RewardedVideoTest = testing::AdsFacadeTest;

enum class Report { Reward, Close, Fail };

const char* LineOf(Report r) {
  switch (r) {
    case Report::Reward:
      return ">>> ADS: Reward received";
    case Report::Close:
      return ">>> ADS: Video is closed";
    case Report::Fail:
      return ">>> ADS: Ads failed";
  }
  // Reached only for a value outside the enumerators; the switch has no default.
  return "";
}

void Deliver(Report r) {
  switch (r) {
    case Report::Reward:
      AdsAPI::HandleRewardedVideoReceivedReward("video", "coins", 1.0f);
      break;
    case Report::Close:
      AdsAPI::HandleRewardedVideoClosed("video");
      break;
    case Report::Fail:
      AdsAPI::HandleRewardedFailed("video", "error");
      break;
  }
}

// No time is run between the show and the reports, so the ones passed to Deliver are what settles
// the video.
TEST_F(RewardedVideoTest, TheCallbackIsCalledOncePerVideoWhateverOrderTheReportsComeIn) {
  struct Case {
    std::vector<Report> reports;
    std::vector<bool> calls;
  };
  // The first report decides in each row: Reward then Close gives a single true, Close then Reward
  // a single false, and a second Reward adds no call.
  const Case cases[] = {
      {{Report::Reward, Report::Close}, {true}},
      {{Report::Close}, {false}},
      {{Report::Fail}, {false}},
      {{Report::Close, Report::Reward}, {false}},
      {{Report::Reward, Report::Fail}, {true}},
      {{Report::Fail, Report::Close}, {false}},
      {{Report::Reward, Report::Reward, Report::Close}, {true}},
  };
  for (const Case& c : cases) {
    SetUp();
    log.SetQuiet(true);
    Script("init=0,load=0");
    InitAndLoad();
    std::vector<bool> calls;
    AdsAPI::ShowRewarded(7, [&calls](bool rewarded) { calls.push_back(rewarded); });
    ASSERT_TRUE(AdsAPI::IsWaitingForRewardedVideo());
    // Drops what starting and showing logged, so the lines looked for below can only come from the
    // reports.
    log.Clear();
    for (const Report r : c.reports) Deliver(r);
    EXPECT_EQ(calls, c.calls) << "case of " << c.reports.size() << " reports starting with "
                              << LineOf(c.reports.front());
    EXPECT_FALSE(AdsAPI::IsWaitingForRewardedVideo());
    // A report that comes too late to change the answer is still logged.
    for (const Report r : c.reports) EXPECT_TRUE(log.Contains(LineOf(r)));
    TearDown();
  }
}

TEST_F(RewardedVideoTest, EachScriptedOutcomeReachesTheCallbackOnceThroughTheService) {
  struct Case {
    const char* outcome;
    bool rewarded;
    bool atOnce;         // called inside ShowRewarded
    int32_t clockAfter;  // the interstitial clock afterwards (Init set it to 35)
  };
  const Case cases[] = {
      {"pays", true, false, 60 + 7},  // the reward comes at 7 s: 7 + cooldown
      {"player", true, false, 60 + 7}, {"closes-early", false, false, 35},
      {"fails", false, false, 35},     {"unavailable", false, true, 35},
  };
  for (const Case& c : cases) {
    SetUp();
    log.SetQuiet(true);
    Script(std::string("init=0,load=0,video=5,") + c.outcome);
    InitAndLoad();
    // The video is asked for at 2 s and lasts 5, so its reward falls at 7 s and moves the
    // interstitial clock to 60 + 7 = 67; an unrewarded outcome leaves it at 35.
    RunUntil(2.0);
    std::vector<bool> calls;
    AdsAPI::ShowRewarded(3, [&calls](bool rewarded) { calls.push_back(rewarded); });
    EXPECT_EQ(calls.size(), c.atOnce ? 1u : 0u) << c.outcome;
    RunUntil(12.0);
    EXPECT_EQ(calls, std::vector<bool>{c.rewarded}) << c.outcome;
    EXPECT_EQ(AdsAPI::NextInterstitialTime(), c.clockAfter) << c.outcome;
    // The place asked for is remembered whatever the outcome, even when no video was available.
    EXPECT_EQ(AdsAPI::LastRewardedVideoWatched(), 3);
    TearDown();
  }
}

TEST_F(RewardedVideoTest, AFailureWithNoVideoWaitingOnlyWritesTheLogLine) {
  log.SetQuiet(true);
  AdsAPI::HandleRewardedFailed("video", "error");
  AdsAPI::HandleRewardedVideoClosed("video");
  EXPECT_TRUE(log.Contains(">>> ADS: Ads failed"));
  EXPECT_TRUE(log.Contains(">>> ADS: Video is closed"));
  // InitAndLoad was not called, so the clock still stands at 0, and neither report moves it.
  EXPECT_EQ(AdsAPI::NextInterstitialTime(), 0);
}

TEST_F(RewardedVideoTest, TheDevelopmentEnvironmentPaysAtOnceAndShowsNothing) {
  Services().SetDevelopmentEnvironment(true);
  // An unavailable video answers false in the table above, so the true expected here cannot come
  // from the service.
  Script("init=0,load=0,unavailable");
  InitAndLoad();
  std::vector<bool> calls;
  AdsAPI::ShowRewarded(4, [&calls](bool rewarded) { calls.push_back(rewarded); });
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(Ads().Asked().RewardedVideosShown, 0);
  EXPECT_EQ(Ads().Showing(), sdk::FullScreenAd::None);
  EXPECT_TRUE(AdsAPI::IsRewardedWatchedAt(4));
  EXPECT_FALSE(AdsAPI::IsWaitingForRewardedVideo());
}

TEST_F(RewardedVideoTest, WithoutAnAdServiceNothingIsAvailableAndTheCallbackGetsFalseAtOnce) {
  AdsAPI::ResetForTests();  // unattached
  EXPECT_FALSE(AdsAPI::IsRewardedAvailable());
  std::vector<bool> calls;
  AdsAPI::ShowRewarded(2, [&calls](bool rewarded) { calls.push_back(rewarded); });
  EXPECT_EQ(calls, std::vector<bool>{false});
  // The place counts as watched although the callback got false: asking marks it, not the reward.
  EXPECT_TRUE(AdsAPI::IsRewardedWatchedAt(2));
  EXPECT_FALSE(AdsAPI::CanShowInterstitials());
}

TEST_F(RewardedVideoTest, AVideoAskedForFromTheRewardCallbackIsNeverAnsweredByTheLastVideosClosing) {
  Script("init=0,load=0,video=1");
  InitAndLoad();
  std::vector<std::string> calls;
  AdsAPI::ShowRewarded(3, [&calls](bool rewarded) {
    calls.push_back(rewarded ? "first paid" : "first not paid");
    // Runs inside the first callback, while the first video has not closed yet.
    AdsAPI::ShowRewarded(3, [&calls](bool again) { calls.push_back(again ? "second paid" : "second not paid"); });
  });
  RunUntil(world->GetTime().RealTime + 3.0);
  // The first video is still closing when its reward comes, so the second is refused at once; the
  // first video's closing calls nobody.
  EXPECT_EQ(calls, (std::vector<std::string>{"first paid", "second not paid"}));
  EXPECT_TRUE(AdsAPI::IsRewardedAvailable());
}

TEST_F(RewardedVideoTest, TheAttachmentEndsWithTheWorld) {
  Script("init=0,load=0");
  InitAndLoad();
  EXPECT_TRUE(AdsAPI::IsRewardedAvailable());
  // AdsAPI outlives the world, so its calls must then fall back to neutral values: nothing
  // available, time 0, level 1.
  world.reset();
  EXPECT_FALSE(AdsAPI::IsRewardedAvailable());
  EXPECT_EQ(AdsAPI::NowSeconds(), 0);
  EXPECT_EQ(AdsAPI::rawLevel(), 1);
}

}  // namespace
}  // namespace quiver
