#pragma once
// AdService: the publisher's ad mediation service, played locally. It offers the operations the
// game uses (initialise, banner, interstitial, rewarded video, cross-promotion) and reports back
// through its notifications. Nothing is fetched from any network: every ad is a local card drawn
// by AdOverlay, and what it does is set by the AdScript.
//
//   sdk::AdService& ads = world.GetSystem<sdk::AdService>();
//   ads.OnInitialized.Subscribe([](const std::string& id) { ... });
//   ads.Initialize({rewardedId}, {bannerId}, {interstitialId}, sdk::AdLogLevel::Debug);
//
// Notifications are never raised inside an operation: they are queued and delivered on the main
// loop, in the order they happened, at the start of a later frame (BeginFrame, after the
// interface has handed out the frame's taps). A rewarded video's reward always comes before its
// closing. Anything queued while notifications are delivered waits for the next frame.
//
// What happens when (seconds of the World's real time; lengths from the script):
//   Initialize        "initialised" after InitializationSeconds; interstitial and rewarded video
//                     start loading and are ready LoadSeconds after that
//   LoadBanner        (once initialised) "ad loaded" with the banner's height half a second later,
//                     then again every BANNER_REFRESH_SECONDS while it shows (a fresh banner)
//   ShowBanner        the loaded banner shows as a strip at the bottom, for good
//   ShowInterstitial  (when ready) covers the screen; its close control appears after
//                     CloseDelaySeconds; closing reports the dismissal and loads the next one
//   ShowRewardedVideo (when available) covers the screen with a countdown of VideoSeconds; running
//                     out reports the reward, then the closing; closing early reports only the
//                     closing; a failure reports the failure. Not available: the failure at once.
//                     The next video loads when it ends, and none is available before the
//                     closing of the last one has been delivered (so a closing can never be
//                     taken for the next video's).
//   Show/HideCrossPromo  a small tile at the top of the screen
//
// Main loop only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/WorldSystem.h"
#include "sdk/ads/AdLogLevel.h"
#include "sdk/ads/AdScript.h"

namespace quiver::sdk {

enum class FullScreenAd { None, Interstitial, RewardedVideo };

class AdService : public WorldSystem {
 public:
  static constexpr float BANNER_LOAD_SECONDS = 0.5f;
  static constexpr float BANNER_REFRESH_SECONDS = 30.0f;
  static constexpr float BANNER_HEIGHT = 150.0f;  // interface reference units (of 1920)
  static constexpr const char* REWARD_LABEL = "coins";
  static constexpr float REWARD_AMOUNT = 1.0f;

  explicit AdService(World& world);
  ~AdService() override;
  // After the interface (-90): taps on the ad overlays of this frame are already in.
  [[nodiscard]] int Order() const override { return -80; }
  void BeginFrame() override;

  // -- the script --
  void SetScript(const AdScript& script) { _script = script; }
  [[nodiscard]] const AdScript& Script() const { return _script; }

  // -- operations --
  void Initialize(std::vector<std::string> rewardedIds, std::vector<std::string> bannerIds,
                  std::vector<std::string> interstitialIds, AdLogLevel logLevel);
  void LoadBanner();
  void ShowBanner();
  [[nodiscard]] bool IsInterstitialReady() const;
  void ShowInterstitial();
  [[nodiscard]] bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();
  void ShowCrossPromo();
  void HideCrossPromo();

  // -- notifications --
  Event<const std::string&> OnInitialized;                                             // ad id (empty)
  Event<const std::string&, float> OnAdLoaded;                                         // ad unit, height
  Event<const std::string&> OnInterstitialDismissed;                                   // ad unit
  Event<const std::string&, const std::string&, float> OnRewardedVideoReceivedReward;  // unit, label, amount
  Event<const std::string&> OnRewardedVideoClosed;                                     // ad unit
  Event<const std::string&, const std::string&> OnRewardedFailed;                      // ad unit, error

  // -- what is on screen (AdOverlay draws it) --
  [[nodiscard]] bool IsInitialized() const { return _initialized; }
  [[nodiscard]] bool IsBannerVisible() const { return _bannerShown; }
  [[nodiscard]] float BannerHeight() const { return BANNER_HEIGHT; }
  [[nodiscard]] bool IsCrossPromoVisible() const { return _crossPromoShown; }
  [[nodiscard]] FullScreenAd Showing() const { return _showing; }
  [[nodiscard]] bool CanCloseInterstitial() const;
  // Whole seconds until the interstitial's close control appears, rounded up (0 once it is up).
  [[nodiscard]] int InterstitialCloseSecondsLeft() const;
  // Whole seconds left on the video's countdown, rounded up (0 when no video shows).
  [[nodiscard]] int RewardedSecondsLeft() const;

  // -- the player's taps on the overlay --
  void CloseInterstitial();   // does nothing until its close control is up
  void CloseRewardedVideo();  // early: the closing only, no reward

  // -- what was asked, for tests --
  struct Counts {
    int Initializations = 0;
    int BannerLoads = 0;
    int BannerShows = 0;
    int InterstitialsShown = 0;
    int RewardedVideosShown = 0;
    int CrossPromoShows = 0;
    int CrossPromoHides = 0;
  };
  [[nodiscard]] const Counts& Asked() const { return _counts; }
  [[nodiscard]] AdLogLevel LogLevel() const { return _logLevel; }

  // Expires with this service (and so with its World): lets holders outside the World tell.
  [[nodiscard]] std::weak_ptr<const void> Liveness() const { return _liveness; }

 private:
  enum class Kind { Initialized, AdLoaded, InterstitialDismissed, RewardReceived, VideoClosed, RewardedFailed };
  struct Notification {
    double Due = 0.0;
    uint64_t Sequence = 0;
    Kind What = Kind::Initialized;
    std::string Unit;
    std::string Text;
    float Number = 0.0f;
  };

  [[nodiscard]] double Now() const;
  void Queue(double due, Kind what, std::string unit, std::string text = {}, float number = 0.0f);
  void Advance(double now);
  void Deliver(double now);
  void EndFullScreen(double now);
  void Say(AdLogLevel level, const std::string& line) const;
  [[nodiscard]] static std::string FirstOf(const std::vector<std::string>& ids);

  AdScript _script;
  AdLogLevel _logLevel = AdLogLevel::Info;
  std::vector<std::string> _rewardedIds;
  std::vector<std::string> _bannerIds;
  std::vector<std::string> _interstitialIds;

  bool _initializeAsked = false;
  bool _initialized = false;
  bool _bannerLoading = false;
  bool _bannerLoaded = false;
  bool _bannerShown = false;
  double _nextBannerRefresh = 0.0;
  bool _crossPromoShown = false;

  double _interstitialReadyAt = -1.0;  // < 0: not loading
  double _rewardedReadyAt = -1.0;
  bool _videoClosing = false;  // a video's closing is queued, not yet delivered
  FullScreenAd _showing = FullScreenAd::None;
  double _showStarted = 0.0;

  std::vector<Notification> _queue;
  uint64_t _nextSequence = 0;
  Counts _counts;
  std::shared_ptr<int> _liveness = std::make_shared<int>(0);
};

}  // namespace quiver::sdk
