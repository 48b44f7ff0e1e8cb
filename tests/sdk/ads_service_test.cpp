/*
 * Drives the ad service and its overlay through a World frame by frame, and checks which
 * notifications are heard, in what order and in which frame. The base fixture writes each
 * notification into one list; tests call the service, run frames and compare that list. A call
 * does not report from inside itself, so a test has to run a frame before it can hear the result.
 * The overlay tests add an AdOverlay to the same world, reach the service by simulated taps and
 * read the same list. Time is the world's own and moves by STEP, so nothing waits for a real
 * clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdService.h"

namespace quiver::sdk {
namespace {

// The tests that expect something in an exact frame need lengths that are whole multiples of this:
// 0.5 seconds is 4 frames and 1 second is 8.
constexpr float STEP = 0.125f;  // exact in binary, so frame times add up exactly

// A World with the ad service, every notification written down as it is heard.
class AdServiceTest : public ::testing::Test {
 protected:
  AdServiceTest() {
    ads.OnInitialized.Subscribe([this](const std::string&) { heard.push_back("initialised"); });
    ads.OnAdLoaded.Subscribe([this](const std::string& id, float height) {
      // The cast drops the decimals std::to_string would add, so a height reads "150" and not
      // "150.000000".
      heard.push_back("loaded " + id + " " + std::to_string(static_cast<int>(height)));
    });
    ads.OnInterstitialDismissed.Subscribe([this](const std::string& id) { heard.push_back("dismissed " + id); });
    ads.OnRewardedVideoReceivedReward.Subscribe(
        [this](const std::string& id, const std::string&, float) { heard.push_back("reward " + id); });
    ads.OnRewardedVideoClosed.Subscribe([this](const std::string& id) { heard.push_back("closed " + id); });
    ads.OnRewardedFailed.Subscribe(
        [this](const std::string& id, const std::string&) { heard.push_back("failed " + id); });
  }

  void Frame() { world.Frame(STEP); }
  void RunSeconds(double seconds) {
    // The target is set a nanosecond early so that a rounding error cannot cost an extra frame.
    // 0.25 seconds runs 2 frames, a length between frames is rounded up (0.3 runs 3), and zero
    // runs none.
    const double until = world.GetTime().RealTime + seconds - 1e-9;
    while (world.GetTime().RealTime < until) Frame();
  }
  // These ids come back in the heard lines, as in "closed video" or "dismissed inter".
  void Initialize() { ads.Initialize({"video"}, {"banner"}, {"inter"}, AdLogLevel::Debug); }
  // Initialised and every full-screen ad loaded.
  void InitializeAndLoad() {
    Initialize();
    // Loading begins only after initialisation, so the two lengths add up. With 0.5 and 1 second
    // that is 1.5 seconds, or 12 frames.
    RunSeconds(ads.Script().InitializationSeconds + ads.Script().LoadSeconds);
    ASSERT_TRUE(ads.IsInitialized());
    // Drops the "initialised" line, so a test compares only what it caused itself.
    heard.clear();
  }
  void Script(RewardedOutcome outcome) {
    // Works on a copy of the current script, so the lengths and the interstitial setting stay as
    // they were.
    AdScript script = ads.Script();
    script.Rewarded = outcome;
    ads.SetScript(script);
  }

  // Declared before the world, so the capture is already there when the world is built and is
  // still there when it is destroyed.
  LogCapture log{};
  World world;
  // Members are initialised in the order they are declared, so this reference has to come after
  // the world it is taken from.
  AdService& ads = world.GetSystem<AdService>();
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(AdServiceTest, ReportsInitialisedAMomentLaterNeverInsideTheCall) {
  log.SetQuiet(true);
  for (const float seconds : {0.0f, 0.5f, 2.0f}) {
    // Each length gets its own world, whose clock starts anew and whose service has not been
    // initialised.
    World fresh;
    AdService& service = fresh.GetSystem<AdService>();
    AdScript script;
    script.InitializationSeconds = seconds;
    service.SetScript(script);
    int initialised = 0;
    double heardAt = -1.0;
    service.OnInitialized.Subscribe([&](const std::string&) {
      ++initialised;
      heardAt = fresh.GetTime().RealTime;
    });
    service.Initialize({"video"}, {"banner"}, {"inter"}, AdLogLevel::Info);
    EXPECT_EQ(initialised, 0) << seconds;
    EXPECT_FALSE(service.IsInitialized());
    // 40 frames are 5 seconds, well past the longest length of 2, so a repeated notification would
    // be counted too.
    for (int i = 0; i < 40; ++i) fresh.Frame(STEP);
    EXPECT_EQ(initialised, 1) << seconds;
    // A length of zero still takes one frame and is heard at 0.125. The other two are whole
    // multiples of STEP and are heard exactly on time, so plain equality works.
    EXPECT_EQ(heardAt, std::max(static_cast<double>(seconds), static_cast<double>(STEP))) << seconds;
    EXPECT_TRUE(service.IsInitialized());
  }
}

TEST_F(AdServiceTest, FullScreenAdsAreReadyOnlyOnceLoadedAfterInitialisation) {
  Initialize();
  RunSeconds(1.25);  // initialised at 0.5, loading takes 1
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  // This reaches 1.5 seconds, the half second of initialisation plus the second of loading.
  RunSeconds(0.25);
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());

  // The ads are already loaded when the script changes, so readiness depends on the current script
  // as well as on loading.
  AdScript script = ads.Script();
  script.InterstitialReady = false;
  script.Rewarded = RewardedOutcome::Unavailable;
  ads.SetScript(script);
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdServiceTest, EachRewardedOutcomeReportsItsNotificationsWithTheRewardBeforeTheClosing) {
  struct Case {
    RewardedOutcome outcome;
    Heard expected;
    bool covered;  // whether the video covered the screen
  };
  // The two failing outcomes do not put a video on the screen, so they report the failure and no
  // closing.
  const Case cases[] = {
      {RewardedOutcome::Player, {"reward video", "closed video"}, true},  // nobody closes it: it runs out
      {RewardedOutcome::Pays, {"reward video", "closed video"}, true},
      {RewardedOutcome::ClosesEarly, {"closed video"}, true},
      {RewardedOutcome::Fails, {"failed video"}, false},
      {RewardedOutcome::Unavailable, {"failed video"}, false},
  };
  log.SetQuiet(true);
  InitializeAndLoad();
  for (const Case& c : cases) {
    Script(c.outcome);
    RunSeconds(ads.Script().LoadSeconds);  // the previous video's successor has loaded
    heard.clear();
    ads.ShowRewardedVideo();
    EXPECT_TRUE(heard.empty()) << RewardedOutcomeName(c.outcome) << ": nothing is reported inside the call";
    // The screen is covered as soon as the call returns, although the notifications wait for a
    // frame.
    EXPECT_EQ(ads.Showing() == FullScreenAd::RewardedVideo, c.covered) << RewardedOutcomeName(c.outcome);
    // One second more than the video's length, so the outcomes that run to the end have finished
    // and a surplus notification would be seen.
    RunSeconds(ads.Script().VideoSeconds + 1.0);
    EXPECT_EQ(heard, c.expected) << RewardedOutcomeName(c.outcome);
    EXPECT_EQ(ads.Showing(), FullScreenAd::None);
  }
}

TEST_F(AdServiceTest, TheRewardAndTheClosingOfAVideoComeInTheSameFrameWhenItRunsOut) {
  InitializeAndLoad();
  Script(RewardedOutcome::Pays);
  ads.ShowRewardedVideo();
  // Stops one frame before the end. The 0.125 seconds that remain are rounded up and shown as 1.
  RunSeconds(ads.Script().VideoSeconds - STEP);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(ads.RewardedSecondsLeft(), 1);
  Frame();
  EXPECT_EQ(heard, (Heard{"reward video", "closed video"}));
}

TEST_F(AdServiceTest, AVideoClosedEarlyReportsOnlyTheClosingAndTheNextOneLoads) {
  InitializeAndLoad();
  ads.ShowRewardedVideo();
  RunSeconds(2.0);
  // A video lasts 5 seconds by default, so 3 are left after 2.
  EXPECT_EQ(ads.RewardedSecondsLeft(), 3);
  ads.CloseRewardedVideo();
  EXPECT_TRUE(heard.empty());
  // Runs far past the 3 seconds that were left, so a reward paid at the original end would be
  // heard. It also gives the next video time to load.
  RunSeconds(10.0);
  EXPECT_EQ(heard, (Heard{"closed video"}));
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdServiceTest, AnInterstitialIsDismissedByItsCloseControlOnlyOnceTheControlIsUp) {
  InitializeAndLoad();
  ads.ShowInterstitial();
  EXPECT_EQ(ads.Showing(), FullScreenAd::Interstitial);
  // Showing the interstitial uses it up, and another has to load before one is ready again.
  EXPECT_FALSE(ads.IsInterstitialReady());
  RunSeconds(ads.Script().CloseDelaySeconds - STEP);
  EXPECT_FALSE(ads.CanCloseInterstitial());
  EXPECT_EQ(ads.InterstitialCloseSecondsLeft(), 1);
  ads.CloseInterstitial();  // too early: nothing to tap yet
  // The control comes up in this frame. The ad still shows, so the early request was ignored and
  // not kept for later.
  Frame();
  EXPECT_EQ(ads.Showing(), FullScreenAd::Interstitial);
  RunSeconds(30.0);  // the player decides: it waits
  EXPECT_TRUE(heard.empty());
  ads.CloseInterstitial();
  // The ad leaves the screen inside the call, while the notification waits for the next frame.
  EXPECT_EQ(ads.Showing(), FullScreenAd::None);
  Frame();
  EXPECT_EQ(heard, (Heard{"dismissed inter"}));
  RunSeconds(ads.Script().LoadSeconds);
  EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(AdServiceTest, AScriptedInterstitialDismissesItselfWhenItsCloseControlAppears) {
  InitializeAndLoad();
  // The rewarded outcome also decides how interstitials behave: with any outcome other than Player
  // the script closes them, without a call from the test.
  Script(RewardedOutcome::Pays);
  ads.ShowInterstitial();
  RunSeconds(ads.Script().CloseDelaySeconds);
  EXPECT_EQ(heard, (Heard{"dismissed inter"}));
}

TEST_F(AdServiceTest, TheBannerLoadsOnlyOnceInitialisedReportsItsHeightAndRefreshesWhileShown) {
  log.SetQuiet(true);
  // A request made before initialisation is not kept: a second later only "initialised" has been
  // heard.
  ads.LoadBanner();
  Initialize();
  RunSeconds(1.0);
  EXPECT_EQ(heard, (Heard{"initialised"}));
  heard.clear();
  ads.ShowBanner();  // nothing loaded yet
  EXPECT_FALSE(ads.IsBannerVisible());
  ads.LoadBanner();
  RunSeconds(AdService::BANNER_LOAD_SECONDS);
  EXPECT_EQ(heard, (Heard{"loaded banner 150"}));
  ads.ShowBanner();
  EXPECT_TRUE(ads.IsBannerVisible());
  // The refresh reports the banner as loaded again, without another call to LoadBanner.
  RunSeconds(AdService::BANNER_REFRESH_SECONDS);
  EXPECT_EQ(heard, (Heard{"loaded banner 150", "loaded banner 150"}));
}

TEST_F(AdServiceTest, NotificationsCausedWhileDeliveringWaitForTheNextFrame) {
  log.SetQuiet(true);
  int frameOfFailure = 0;
  // This handler calls the service while it is still delivering. The failure it causes must not
  // join the delivery under way.
  ads.OnInitialized.Subscribe([this](const std::string&) { ads.ShowRewardedVideo(); });  // none loaded yet
  ads.OnRewardedFailed.Subscribe(
      [&](const std::string&, const std::string&) { frameOfFailure = static_cast<int>(world.GetTime().FrameCount); });
  Initialize();
  // Initialisation takes exactly this long, so the last frame run is the one that delivers it, and
  // its number can be read below.
  RunSeconds(0.5);
  EXPECT_EQ(heard, (Heard{"initialised"}));
  const int initialisedFrame = static_cast<int>(world.GetTime().FrameCount);
  Frame();
  EXPECT_EQ(heard, (Heard{"initialised", "failed video"}));
  EXPECT_EQ(frameOfFailure, initialisedFrame + 1);
}

TEST_F(AdServiceTest, TheCrossPromotionShowsAndHidesOnRequest) {
  ads.ShowCrossPromo();
  EXPECT_TRUE(ads.IsCrossPromoVisible());
  ads.HideCrossPromo();
  EXPECT_FALSE(ads.IsCrossPromoVisible());
  // The service also counts the requests themselves, separately from what is visible.
  EXPECT_EQ(ads.Asked().CrossPromoShows, 1);
  EXPECT_EQ(ads.Asked().CrossPromoHides, 1);
}

// [SECTION] the overlay

class AdOverlayTest : public AdServiceTest {
 protected:
  AdOverlayTest() {
    input.SetScreenSize(SCREEN);
    overlay = &world.CreateNode("Ads").AddComponent<AdOverlay>();
  }
  // The layout is brought up to date first, so the centre is right even for a control that has
  // just appeared. The node must have a RectTransform.
  Vec2 CentreOf(const Node& node) {
    (void)ui.Layout();
    return node.GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // Press and release go into separate frames, so a tap moves the world's time on by two frames,
  // or 0.25 seconds.
  void Tap(Vec2 p) {
    input.QueueEvent({PointerEvent::Kind::Down, 0, p});
    Frame();
    input.QueueEvent({PointerEvent::Kind::Up, 0, p});
    Frame();
  }

  static constexpr Vec2 SCREEN{540.0f, 960.0f};  // half the reference size: 0.5 pixels per unit
  Input& input = world.GetSystem<Input>();
  UiSystem& ui = world.GetSystem<UiSystem>();
  // The world owns the overlay through its node, so this pointer must not be used once that node
  // is destroyed.
  AdOverlay* overlay = nullptr;
};

TEST_F(AdOverlayTest, ShowsEachAdOnlyWhileTheServiceShowsIt) {
  InitializeAndLoad();
  EXPECT_FALSE(overlay->Interstitial()->ActiveSelf());
  EXPECT_FALSE(overlay->RewardedVideo()->ActiveSelf());
  EXPECT_FALSE(overlay->CrossPromo()->ActiveSelf());
  ads.ShowCrossPromo();
  ads.ShowInterstitial();
  // The overlay's nodes follow the service during a frame, so what they show is checked only after
  // one has run.
  Frame();
  EXPECT_TRUE(overlay->CrossPromo()->ActiveSelf());
  EXPECT_TRUE(overlay->Interstitial()->ActiveSelf());
  EXPECT_FALSE(overlay->InterstitialClose()->ActiveSelf());
  // One frame of the delay has passed, and what remains is still rounded up to 3.
  EXPECT_EQ(overlay->InterstitialCountdown()->GetText(), "You can close this in 3");
  // A full-screen ad takes every tap: nothing behind it hears the player.
  EXPECT_TRUE(ui.IsOverInterface(SCREEN * 0.5f));
  // A point near the corner shows that the cover reaches the edges and not just the middle.
  EXPECT_TRUE(ui.IsOverInterface(Vec2(5.0f, 5.0f)));
}

TEST_F(AdOverlayTest, TappingTheInterstitialsCloseControlDismissesIt) {
  InitializeAndLoad();
  ads.ShowInterstitial();
  // The outcome is still Player here, so the interstitial waits for the tap instead of closing
  // itself.
  RunSeconds(ads.Script().CloseDelaySeconds);
  ASSERT_TRUE(overlay->InterstitialClose()->ActiveSelf());
  Tap(CentreOf(*overlay->InterstitialClose()));
  EXPECT_EQ(heard, (Heard{"dismissed inter"}));
  EXPECT_FALSE(overlay->Interstitial()->ActiveSelf());
}

TEST_F(AdOverlayTest, TappingTheVideosCloseControlEndsItWithoutReward) {
  InitializeAndLoad();
  ads.ShowRewardedVideo();
  RunSeconds(1.0);
  EXPECT_EQ(overlay->RewardedCountdown()->GetText(), "Reward in 4");
  Tap(CentreOf(*overlay->RewardedClose()));
  // Only 4 seconds of the video were left, so a reward given in spite of the tap would be heard
  // within this time.
  RunSeconds(10.0);
  EXPECT_EQ(heard, (Heard{"closed video"}));
  EXPECT_FALSE(overlay->RewardedVideo()->ActiveSelf());
}

TEST_F(AdOverlayTest, TheShownBannerKeepsTheInterfaceClearOnTopOfTheHostsInsets) {
  ui.SetSafeArea({0.0f, 0.0f, 20.0f, 30.0f});  // the host's home bar and notch
  InitializeAndLoad();
  ads.LoadBanner();
  RunSeconds(AdService::BANNER_LOAD_SECONDS);
  ads.ShowBanner();
  Frame();
  Frame();
  ASSERT_TRUE(overlay->Banner()->ActiveSelf());
  // The banner's height is in interface units and the insets are in pixels, hence the half: a
  // height of 100 units would take 50 pixels. It is added to the host's bottom inset, and the
  // other sides stay as they were.
  EXPECT_EQ(ui.SafeArea(), (UiInsets{0.0f, 0.0f, 20.0f + AdService::BANNER_HEIGHT * 0.5f, 30.0f}));
  const UiRect strip = overlay->Banner()->GetComponent<RectTransform>()->ScreenRect();
  // The strip stands on top of the host's bottom inset and not at the screen's edge.
  EXPECT_FLOAT_EQ(strip.Min.y, 20.0f);
  EXPECT_FLOAT_EQ(strip.Height(), AdService::BANNER_HEIGHT * 0.5f);
  EXPECT_FLOAT_EQ(strip.Width(), SCREEN.x);

  // The host changing its insets later is taken as the new base.
  ui.SetSafeArea({0.0f, 0.0f, 10.0f, 30.0f});
  Frame();
  // The overlay has to tell the host's new value from the sum it wrote itself. Neither the old 20
  // nor a second banner height may be left in the result.
  EXPECT_EQ(ui.SafeArea().Bottom, 10.0f + AdService::BANNER_HEIGHT * 0.5f);

  overlay->GetNode().Destroy();
  Frame();
  // Once the overlay is gone its share is taken back, which leaves the host's latest insets and
  // not the first ones.
  EXPECT_EQ(ui.SafeArea(), (UiInsets{0.0f, 0.0f, 10.0f, 30.0f}));
}

}  // namespace
}  // namespace quiver::sdk
