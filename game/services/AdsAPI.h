#pragma once
// AdsAPI: the game's advertising, over the publisher's ad mediation service (sdk::AdService). It
// holds every advertising rule and all advertising state: the banner shown for the whole run, the
// interstitial between won levels under a frequency cap, rewarded videos the player chooses to
// watch, and the state the cross-promotion waits for.
//
// A static facade, one of the few globals of the game on purpose: the upgrade panel, the won popup
// and the main-scene displayers in different scenes share one advertising state. It reaches the
// ad service, the real-time clock and the stored level through the World it is attached to
// (AdsInitializer attaches its World, then calls Init). Unattached, nothing is available: no
// rewarded video (callbacks get false at once), no interstitial, real time 0, raw level 1.
// Main loop only; the service delivers its notifications there.
//
//   if (AdsAPI::IsRewardedAvailable()) ...
//   AdsAPI::ShowRewarded(rawLevel, [](bool rewarded) { ... });   // called once: true = paid
//   AdsAPI::ShowInterstitial(rawLevel);                           // only if the rules allow
//
// Interstitial clock: whole seconds of the World's real time (not scaled, not paused), truncated.
// An interstitial may show once now - next time > 0. It is set to now + InterstitialFrequency at
// Init and after each interstitial, and to now + InterstitialCooldown after a rewarded video paid.
//
// "Running in the development environment" is a run option (GameOptions::Editor, "--editor"):
// there ShowRewarded pays at once and shows nothing. Off by default, so normal runs show the ads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Event.h"

namespace quiver {

class World;

class AdsAPI {
 public:
  AdsAPI() = delete;

  using RewardedCallback = Callback<void(bool)>;

  // -- state --
  // True once the service has reported that it is initialised (for the rest of the process).
  static inline bool IsInitialized = false;
  // One ad unit identifier each (this build's settings).
  [[nodiscard]] static const std::vector<std::string>& bannerIds();
  [[nodiscard]] static const std::vector<std::string>& interstitialIds();
  [[nodiscard]] static const std::vector<std::string>& rewardedIds();

  static inline Event<> OnInitialized;   // the service is initialised
  static inline Event<> OnBannerLoaded;  // a banner has loaded (and is shown)

  // -- wiring --
  // Reads the ad service, the clock, the stored level and the development-environment option of
  // this World from now on. The attachment ends by itself when the World's ad service goes.
  static void Attach(World& world);
  // Ends the attachment if it is to this World.
  static void Detach(const World& world);
  // Tests only: detaches, clears every field, every subscription and both events.
  static void ResetForTests();

  // -- operations --
  // Starts advertising: no interstitial in the first InterstitialFrequency seconds, subscribes to
  // the service's rewarded and initialised notifications, asks the service to initialise.
  static void Init();
  static void ShowBanner();
  // Shows an interstitial if the level's rewarded exemption and CanShowInterstitials allow it.
  // level: the raw level just played.
  static void ShowInterstitial(int32_t level);
  // Shows a rewarded video; onCompleted is called once: true when the video paid its reward,
  // false when it was closed early, failed or was not available (then at once).
  // level: the raw level during which the video is watched (spares that level its interstitial).
  static void ShowRewarded(int32_t level, RewardedCallback onCompleted);
  [[nodiscard]] static bool IsRewardedAvailable();
  [[nodiscard]] static bool IsRewardedWatchedAt(int32_t level);

  // -- interstitial rules --
  [[nodiscard]] static bool CanShowInterstitials();
  [[nodiscard]] static bool IsInterstitialCooldownReached();
  // Next interstitial time := now + duration (replaces; saturates).
  static void IncrementInterstitialTime(int32_t duration);
  [[nodiscard]] static int32_t InterstitialFrequency();  // remote "InterstitialFrequency", 35
  [[nodiscard]] static int32_t InterstitialCooldown();   // remote "InterstitialCooldown", 60
  [[nodiscard]] static int32_t rawLevel();               // the stored "Level", 1 when absent

  // -- the service's notifications --
  static void HandleVorlexAdsInitialized(const std::string& adId);
  static void HandleBannerLoaded(const std::string& id, float adHeight);
  static void HandleInterstitialAdsDismissed(const std::string& adsId);
  static void HandleRewardedVideoReceivedReward(const std::string& arg1, const std::string& arg2, float arg3);
  static void HandleRewardedVideoClosed(const std::string& adId);
  static void HandleRewardedFailed(const std::string& adId, const std::string& error);

  // -- inspection (tests, the cheat menu) --
  [[nodiscard]] static int32_t NowSeconds();  // whole seconds of real time, truncated
  [[nodiscard]] static int32_t NextInterstitialTime();
  [[nodiscard]] static int32_t LastRewardedVideoWatched();
  [[nodiscard]] static bool IsWaitingForRewardedVideo();  // a completion callback is stored
  [[nodiscard]] static bool IsDevelopmentEnvironment();
};

}  // namespace quiver
