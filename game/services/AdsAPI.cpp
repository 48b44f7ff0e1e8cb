/*
 * Routes advertising requests through the one attached World, looked up afresh on each call, so an
 * expired attachment reads as no service, time 0 and level 1. Init must follow Attach: it
 * subscribes to the service and asks it to initialise, and the service's answer sets
 * IsInitialized, adds the interstitial and banner handlers and loads the banner. One slot holds
 * the rewarded video's completion callback, and whichever of reward, close or failure comes first
 * empties it. A paid reward and a dismissed interstitial both reset the interstitial time.
 */
#include "game/services/AdsAPI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"
#include "game/base/PreferenceKeys.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/RemoteConfigKeys.h"
#include "sdk/Services.h"
#include "sdk/ads/AdService.h"
#include "sdk/settings/BuildSettings.h"

namespace quiver {

namespace {

// The World advertising runs in. The service's life token tells whether the World still exists.
struct Attachment {
  World* world = nullptr;
  // Weak, so the attachment never keeps the token alive by itself.
  std::weak_ptr<const void> alive;
};

// The facade's subscriptions to one service, so a second Init or a reset can take them back.
struct ServiceSubscriptions {
  sdk::AdService* service = nullptr;
  std::weak_ptr<const void> alive;
  std::vector<Callback<void()>> undo;

  void Drop() {
    // The undo functions hold references to events inside the service, so they run only while its
    // token lives; afterwards the list is simply forgotten.
    if (service && !alive.expired()) {
      for (auto& u : undo) u();
    }
    undo.clear();
    service = nullptr;
    alive.reset();
  }
};

Attachment g_attachment;
ServiceSubscriptions g_subscriptions;
int32_t g_nextInterstitialTime = 0;
AdsAPI::RewardedCallback g_onRewardedCompleted;
bool g_rewardReceived = false;
int32_t g_lastRewardedVideoWatched = 0;

World* AttachedWorld() {
  // An expired token means the World pointer may dangle, so the attachment is cleared before a
  // caller can use it.
  if (g_attachment.world && g_attachment.alive.expired()) g_attachment = {};
  return g_attachment.world;
}

sdk::AdService* Service() {
  World* world = AttachedWorld();
  return world ? &world->GetSystem<sdk::AdService>() : nullptr;
}

template <class... Args, class Fn>
void Track(Event<Args...>& event, Fn&& handler) {
  const SubscriptionId id = event.Subscribe(std::forward<Fn>(handler));
  // The event is captured by reference and outlives this call only as long as its service does.
  // Track only events of g_subscriptions.service, because Drop checks that one token.
  g_subscriptions.undo.push_back([&event, id] { event.Unsubscribe(id); });
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Summed in 64 bits because signed 32-bit overflow is undefined: 2147483640 + 35 gives
  // 2147483675, which is clamped to 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// [SECTION] identifiers

const std::vector<std::string>& AdsAPI::bannerIds() {
  static const std::vector<std::string> ids{std::string(sdk::GetBuildSettings().BannerAdUnitId)};
  return ids;
}

const std::vector<std::string>& AdsAPI::interstitialIds() {
  static const std::vector<std::string> ids{std::string(sdk::GetBuildSettings().InterstitialAdUnitId)};
  return ids;
}

const std::vector<std::string>& AdsAPI::rewardedIds() {
  static const std::vector<std::string> ids{std::string(sdk::GetBuildSettings().RewardedAdUnitId)};
  return ids;
}

// [SECTION] wiring

void AdsAPI::Attach(World& world) {
  g_attachment.world = &world;
  g_attachment.alive = world.GetSystem<sdk::AdService>().Liveness();
}

void AdsAPI::Detach(const World& world) {
  // A World detached after another one was attached must not cut off the newer attachment.
  if (g_attachment.world == &world) g_attachment = {};
}

void AdsAPI::ResetForTests() {
  g_subscriptions.Drop();
  g_attachment = {};
  IsInitialized = false;
  g_nextInterstitialTime = 0;
  g_onRewardedCompleted = nullptr;
  g_rewardReceived = false;
  g_lastRewardedVideoWatched = 0;
  OnInitialized.Clear();
  OnBannerLoaded.Clear();
}

// [SECTION] operations

void AdsAPI::Init() {
  // Set before the service check, so the waiting time is in place even when Init stops early.
  IncrementInterstitialTime(InterstitialFrequency());
  sdk::AdService* service = Service();
  if (!service) {
    Log::Warning("AdsAPI: Init without an ad service; attach the World first (AdsInitializer does), ads stay off");
    return;
  }
  // A main scene built again starts advertising again: the earlier subscriptions go first, so no
  // notification is handled twice.
  g_subscriptions.Drop();
  // Filled in after Drop, which clears both fields, and together with the Track calls whose undo
  // entries depend on them.
  g_subscriptions.service = service;
  g_subscriptions.alive = service->Liveness();
  Track(service->OnRewardedVideoReceivedReward,
        [](const std::string& a, const std::string& b, float c) { HandleRewardedVideoReceivedReward(a, b, c); });
  Track(service->OnRewardedVideoClosed, [](const std::string& id) { HandleRewardedVideoClosed(id); });
  Track(service->OnRewardedFailed,
        [](const std::string& id, const std::string& error) { HandleRewardedFailed(id, error); });
  Track(service->OnInitialized, [](const std::string& id) { HandleVorlexAdsInitialized(id); });
  // Comes last, so a service that answers during this call already finds the handlers subscribed.
  service->Initialize(rewardedIds(), bannerIds(), interstitialIds(), sdk::AdLogLevel::Debug);
}

void AdsAPI::ShowBanner() {
  if (sdk::AdService* service = Service()) service->ShowBanner();
}

void AdsAPI::ShowInterstitial(int32_t level) {
  if (IsRewardedWatchedAt(level) || !CanShowInterstitials()) return;
  if (sdk::AdService* service = Service()) service->ShowInterstitial();
}

void AdsAPI::ShowRewarded(int32_t level, RewardedCallback onCompleted) {
  // Recorded before the outcome is known, so the level counts as watched even if the video fails
  // or is unavailable.
  g_lastRewardedVideoWatched = level;
  if (IsDevelopmentEnvironment()) {
    if (onCompleted) onCompleted(true);
    return;
  }
  if (IsRewardedAvailable()) {
    // Stored before the video is shown, so a notification raised during the call finds it.
    // Service() cannot be null on the next line, as IsRewardedAvailable has just found it.
    g_onRewardedCompleted = std::move(onCompleted);
    Service()->ShowRewardedVideo();
    return;
  }
  g_onRewardedCompleted = nullptr;
  if (onCompleted) onCompleted(false);
}

bool AdsAPI::IsRewardedAvailable() {
  const sdk::AdService* service = Service();
  return service && service->IsRewardedVideoAvailable();
}

// Only the latest level is remembered: a video at level 5 and then one at level 6 ends level 5's
// exemption.
bool AdsAPI::IsRewardedWatchedAt(int32_t level) { return level == g_lastRewardedVideoWatched; }

// [SECTION] interstitial rules

bool AdsAPI::CanShowInterstitials() {
  const int32_t afterLevel = RemoteConfigAPI::Store().GetInt(RemoteKeys::SHOW_INTERSTITIALS_AFTER_LEVEL,
                                                             RemoteKeys::SHOW_INTERSTITIALS_AFTER_LEVEL_DEFAULT);
  // Tests the stored level, not the one passed to ShowInterstitial. With a limit of 3, levels 1 to
  // 3 show nothing and level 4 is the first that may.
  if (rawLevel() <= afterLevel) return false;
  if (!IsInitialized) return false;
  if (!IsInterstitialCooldownReached()) return false;
  const sdk::AdService* service = Service();
  return service && service->IsInterstitialReady();
}

bool AdsAPI::IsInterstitialCooldownReached() {
  // The next time itself is still too early: with 47 stored, second 47 gives 0 and is refused,
  // second 48 gives 1 and passes. The 64-bit difference cannot overflow.
  return static_cast<int64_t>(NowSeconds()) - static_cast<int64_t>(g_nextInterstitialTime) > 0;
}

void AdsAPI::IncrementInterstitialTime(int32_t duration) {
  // Replaces the old time, so it can also move it earlier: 160 stored, then a call at second 110
  // with 35, leaves 145.
  g_nextInterstitialTime = SaturatingAdd(NowSeconds(), duration);
}

int32_t AdsAPI::InterstitialFrequency() {
  return RemoteConfigAPI::Store().GetInt(RemoteKeys::INTERSTITIAL_FREQUENCY,
                                         RemoteKeys::INTERSTITIAL_FREQUENCY_DEFAULT);
}

int32_t AdsAPI::InterstitialCooldown() {
  return RemoteConfigAPI::Store().GetInt(RemoteKeys::INTERSTITIAL_COOLDOWN, RemoteKeys::INTERSTITIAL_COOLDOWN_DEFAULT);
}

int32_t AdsAPI::rawLevel() {
  World* world = AttachedWorld();
  return world ? world->GetSystem<Preferences>().Store().GetInt(PreferenceKeys::Level, 1) : 1;
}

// [SECTION] the service's notifications

void AdsAPI::HandleVorlexAdsInitialized(const std::string& /*adId*/) {
  // Set before OnInitialized is raised, so its listeners already read true.
  IsInitialized = true;
  if (sdk::AdService* service = Service()) {
    // These join the same undo list as Init's subscriptions, so the next Drop takes them back too.
    // Both precede LoadBanner, so a banner that loads at once is not missed.
    Track(service->OnInterstitialDismissed, [](const std::string& id) { HandleInterstitialAdsDismissed(id); });
    Track(service->OnAdLoaded, [](const std::string& id, float height) { HandleBannerLoaded(id, height); });
    service->LoadBanner();
  }
  OnInitialized.Raise();
}

void AdsAPI::HandleBannerLoaded(const std::string& /*id*/, float /*adHeight*/) {
  ShowBanner();
  OnBannerLoaded.Raise();
}

void AdsAPI::HandleInterstitialAdsDismissed(const std::string& /*adsId*/) {
  IncrementInterstitialTime(InterstitialFrequency());
}

// Each handler takes the stored callback out before calling it, so a callback that asks for the
// next video at once keeps its own new callback.
void AdsAPI::HandleRewardedVideoReceivedReward(const std::string& /*arg1*/, const std::string& /*arg2*/,
                                               float /*arg3*/) {
  Log::Info(">>> ADS: Reward received");
  g_rewardReceived = true;
  RewardedCallback callback = std::move(g_onRewardedCompleted);
  // Cleared explicitly rather than relying on the move to leave the slot empty.
  g_onRewardedCompleted = nullptr;
  const bool rewarded = g_rewardReceived;
  g_rewardReceived = false;
  if (callback) callback(rewarded);
  // Applies even when no callback was stored, and counts from the time after the callback has
  // returned.
  IncrementInterstitialTime(InterstitialCooldown());
}

void AdsAPI::HandleRewardedVideoClosed(const std::string& /*adId*/) {
  Log::Info(">>> ADS: Video is closed");
  // If the reward has already emptied the slot, this close calls nobody; otherwise the video ended
  // without paying and the caller gets false.
  RewardedCallback callback = std::move(g_onRewardedCompleted);
  g_onRewardedCompleted = nullptr;
  g_rewardReceived = false;
  if (callback) callback(false);
}

void AdsAPI::HandleRewardedFailed(const std::string& /*adId*/, const std::string& /*error*/) {
  Log::Info(">>> ADS: Ads failed");
  // A failure answers false and leaves the interstitial time as it was.
  RewardedCallback callback = std::move(g_onRewardedCompleted);
  g_onRewardedCompleted = nullptr;
  if (callback) callback(false);
}

// [SECTION] inspection

int32_t AdsAPI::NowSeconds() {
  World* world = AttachedWorld();
  if (!world) return 0;
  const double seconds = std::trunc(world->GetTime().RealTime);
  // Clamped before the cast, because converting a double outside the int32_t range is undefined. A
  // clock at 47.9 gives 47.
  return static_cast<int32_t>(std::clamp(seconds, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t AdsAPI::NextInterstitialTime() { return g_nextInterstitialTime; }

int32_t AdsAPI::LastRewardedVideoWatched() { return g_lastRewardedVideoWatched; }

bool AdsAPI::IsWaitingForRewardedVideo() { return static_cast<bool>(g_onRewardedCompleted); }

bool AdsAPI::IsDevelopmentEnvironment() {
  World* world = AttachedWorld();
  return world && world->GetSystem<sdk::Services>().IsDevelopmentEnvironment();
}

}  // namespace quiver
