/*
 * Plays ads as flags and moments measured on the World's real time. Operations change that state
 * at once and put their reports into one queue; BeginFrame first moves the running ad on (Advance)
 * and then raises what is due (Deliver). Ready times are polled by the Is... methods rather than
 * signalled. _showing admits one full-screen ad at a time, and EndFullScreen is where it is
 * cleared and the next load begins.
 */
#include "sdk/ads/AdService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StableOrder.h"
#include "engine/scene/World.h"

namespace quiver::sdk {

AdService::AdService(World& world) : WorldSystem(world) {}

AdService::~AdService() = default;

double AdService::Now() const { return GetWorld().GetTime().RealTime; }

// Reports carry the first identifier of a list; an empty list gives an empty unit instead of a
// failure.
std::string AdService::FirstOf(const std::vector<std::string>& ids) {
  return ids.empty() ? std::string() : ids.front();
}

void AdService::Say(AdLogLevel level, const std::string& line) const {
  // A line is dropped only when it is below both the chosen level and Warning, so warnings still
  // come out when the level is Error.
  if (level < _logLevel && level < AdLogLevel::Warning) return;
  const std::string text = "Ads service: " + line;
  switch (level) {
    case AdLogLevel::Verbose:
    case AdLogLevel::Debug:
      Log::Debug(text);
      break;
    case AdLogLevel::Info:
      Log::Info(text);
      break;
    case AdLogLevel::Warning:
      Log::Warning(text);
      break;
    case AdLogLevel::Error:
      Log::Error(text);
      break;
  }
}

void AdService::Queue(double due, Kind what, std::string unit, std::string text, float number) {
  _queue.push_back(Notification{due, _nextSequence++, what, std::move(unit), std::move(text), number});
}

// [SECTION] operations

void AdService::Initialize(std::vector<std::string> rewardedIds, std::vector<std::string> bannerIds,
                           std::vector<std::string> interstitialIds, AdLogLevel logLevel) {
  // Counted before the checks, so refused requests count too. The two full-screen counters differ:
  // they go up only after the availability check.
  ++_counts.Initializations;
  // Tests the request, not _initialized, which stays false until the notification is delivered. A
  // second call during that wait would otherwise queue a second report and move the ready times.
  if (_initializeAsked) {
    Say(AdLogLevel::Warning, "already initialising; the second request is ignored");
    return;
  }
  _initializeAsked = true;
  _logLevel = logLevel;
  _rewardedIds = std::move(rewardedIds);
  _bannerIds = std::move(bannerIds);
  _interstitialIds = std::move(interstitialIds);
  if (_rewardedIds.empty() || _bannerIds.empty() || _interstitialIds.empty()) {
    Say(AdLogLevel::Warning, "an ad unit list is empty; give one identifier for each ad kind in the build settings");
  }
  const double now = Now();
  // A negative length counts as zero. With the default script and a start at 10.0, the report is
  // due at 10.5 and full-screen ads are ready at 11.5.
  const double initialized = now + std::max(0.0f, _script.InitializationSeconds);
  Queue(initialized, Kind::Initialized, {});
  // Full-screen ads start loading with the service and are ready a load time after it is.
  const double ready = initialized + std::max(0.0f, _script.LoadSeconds);
  // Both times are set even if the script offers no such ad; the script is asked at each query, so
  // a later SetScript can still change the answer.
  _interstitialReadyAt = ready;
  _rewardedReadyAt = ready;
  Say(AdLogLevel::Debug, "initialising");
}

void AdService::LoadBanner() {
  ++_counts.BannerLoads;
  if (!_initialized) {
    Say(AdLogLevel::Warning,
        "a banner can load only once the service is initialised; load it from the initialised notification");
    return;
  }
  // A load already under way will bring its own report, so a repeat adds none. Deliver clears the
  // flag, after which a new load may be asked for.
  if (_bannerLoading) return;
  _bannerLoading = true;
  Queue(Now() + BANNER_LOAD_SECONDS, Kind::AdLoaded, FirstOf(_bannerIds), {}, BANNER_HEIGHT);
  Say(AdLogLevel::Debug, "loading the banner");
}

void AdService::ShowBanner() {
  ++_counts.BannerShows;
  if (!_bannerLoaded) {
    Say(AdLogLevel::Debug, "no banner has loaded yet; nothing to show");
    return;
  }
  // The refresh clock starts when the banner first shows; showing it again does not push the next
  // refresh back.
  if (!_bannerShown) _nextBannerRefresh = Now() + BANNER_REFRESH_SECONDS;
  _bannerShown = true;
}

bool AdService::IsInterstitialReady() const {
  return _script.InterstitialReady && _showing == FullScreenAd::None && _interstitialReadyAt >= 0.0 &&
         Now() >= _interstitialReadyAt;
}

void AdService::ShowInterstitial() {
  if (!IsInterstitialReady()) {
    Say(AdLogLevel::Warning, "no interstitial is ready; ask IsInterstitialReady first");
    return;
  }
  ++_counts.InterstitialsShown;
  _showing = FullScreenAd::Interstitial;
  _showStarted = Now();
  // Marks "not loading" while the ad is up; EndFullScreen sets the next ready time.
  _interstitialReadyAt = -1.0;
  Say(AdLogLevel::Debug, "showing an interstitial");
}

bool AdService::IsRewardedVideoAvailable() const {
  return _script.Rewarded != RewardedOutcome::Unavailable && _showing == FullScreenAd::None && !_videoClosing &&
         _rewardedReadyAt >= 0.0 && Now() >= _rewardedReadyAt;
}

void AdService::ShowRewardedVideo() {
  const double now = Now();
  const std::string unit = FirstOf(_rewardedIds);
  if (!IsRewardedVideoAvailable()) {
    Say(AdLogLevel::Warning, "no rewarded video is available");
    // The refusal is queued like other reports, so a caller waiting for an answer gets one on a
    // later frame and not inside this call.
    Queue(now, Kind::RewardedFailed, unit, "No rewarded video is available");
    return;
  }
  ++_counts.RewardedVideosShown;
  if (_script.Rewarded == RewardedOutcome::Fails) {
    // This video never reaches the screen, so EndFullScreen won't run for it; the next load has to
    // start here.
    _rewardedReadyAt = now + std::max(0.0f, _script.LoadSeconds);
    Queue(now, Kind::RewardedFailed, unit, "The video could not be played");
    return;
  }
  _showing = FullScreenAd::RewardedVideo;
  _showStarted = now;
  _rewardedReadyAt = -1.0;
  Say(AdLogLevel::Debug, "showing a rewarded video");
}

void AdService::ShowCrossPromo() {
  ++_counts.CrossPromoShows;
  _crossPromoShown = true;
}

void AdService::HideCrossPromo() {
  ++_counts.CrossPromoHides;
  _crossPromoShown = false;
}

// [SECTION] on screen

bool AdService::CanCloseInterstitial() const {
  return _showing == FullScreenAd::Interstitial &&
         Now() - _showStarted >= static_cast<double>(_script.CloseDelaySeconds);
}

int AdService::InterstitialCloseSecondsLeft() const {
  if (_showing != FullScreenAd::Interstitial) return 0;
  const double left = static_cast<double>(_script.CloseDelaySeconds) - (Now() - _showStarted);
  // Rounding up keeps the number at 1 or more until the control is up: with a delay of 3 and 0.4
  // seconds gone, 2.6 are left and 3 is shown. Zero comes at the same moment CanCloseInterstitial
  // turns true.
  return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left));
}

int AdService::RewardedSecondsLeft() const {
  if (_showing != FullScreenAd::RewardedVideo) return 0;
  const double left = static_cast<double>(_script.VideoSeconds) - (Now() - _showStarted);
  return left <= 0.0 ? 0 : static_cast<int>(std::ceil(left));
}

void AdService::CloseInterstitial() {
  if (!CanCloseInterstitial()) return;
  EndFullScreen(Now());
}

void AdService::CloseRewardedVideo() {
  if (_showing != FullScreenAd::RewardedVideo) return;
  const double now = Now();
  Queue(now, Kind::VideoClosed, FirstOf(_rewardedIds));
  // Holds back the next video until this closing is delivered, even when the load time is zero and
  // the ready time has already come.
  _videoClosing = true;
  EndFullScreen(now);
}

// Takes the full-screen ad down and starts loading the next one of its kind. An interstitial
// reports its dismissal here; a video's reports are queued by whoever ends it.
void AdService::EndFullScreen(double now) {
  const double ready = now + std::max(0.0f, _script.LoadSeconds);
  if (_showing == FullScreenAd::Interstitial) {
    Queue(now, Kind::InterstitialDismissed, FirstOf(_interstitialIds));
    _interstitialReadyAt = ready;
  } else if (_showing == FullScreenAd::RewardedVideo) {
    _rewardedReadyAt = ready;
  }
  // Cleared last, because the branches above read it to tell which kind has ended.
  _showing = FullScreenAd::None;
}

// [SECTION] the frame

void AdService::BeginFrame() {
  const double now = Now();
  // Advancing first lets a report queued with this frame's time go out in the same frame, since
  // Deliver takes everything due up to and including now.
  Advance(now);
  Deliver(now);
}

void AdService::Advance(double now) {
  const double elapsed = now - _showStarted;
  if (_showing == FullScreenAd::Interstitial && _script.IsScripted() && CanCloseInterstitial()) {
    EndFullScreen(now);
  } else if (_showing == FullScreenAd::RewardedVideo) {
    const std::string unit = FirstOf(_rewardedIds);
    const double length = std::max(0.0, static_cast<double>(_script.VideoSeconds));
    // Tested before the normal end, so it wins when both hold. A 5 second video closes at 1
    // second, a 0.5 second one at 0.5, and neither pays.
    if (_script.Rewarded == RewardedOutcome::ClosesEarly &&
        elapsed >= std::min(length, static_cast<double>(SCRIPTED_EARLY_CLOSE_SECONDS))) {
      Queue(now, Kind::VideoClosed, unit);
      _videoClosing = true;
      EndFullScreen(now);
    } else if (elapsed >= length) {
      // The reward is reported before the closing, always.
      Queue(now, Kind::RewardReceived, unit, REWARD_LABEL, REWARD_AMOUNT);
      Queue(now, Kind::VideoClosed, unit);
      _videoClosing = true;
      EndFullScreen(now);
    }
  }
  if (_bannerShown && now >= _nextBannerRefresh) {
    // Counted from now and not from the missed moment, so a long pause brings one refresh, not a
    // burst: due at 30 but reached at 95, the next is at 125.
    _nextBannerRefresh = now + BANNER_REFRESH_SECONDS;
    Queue(now, Kind::AdLoaded, FirstOf(_bannerIds), {}, BANNER_HEIGHT);
  }
}

void AdService::Deliver(double now) {
  // The queue holds the notifications in the order they were queued (their sequence), so the due
  // ones in time order, those due at the same time in that order, are by time then sequence.
  std::vector<Notification> due;
  std::vector<Notification> waiting;
  std::vector<double> times;
  for (Notification& n : _queue) {
    if (n.Due > now) {
      waiting.push_back(std::move(n));
    } else {
      // times and due grow together, so an index in order fits both.
      times.push_back(n.Due);
      due.push_back(std::move(n));
    }
  }
  // The queue is replaced before anything is raised. Subscribers may call operations that append
  // to it, and those reports then wait for the next frame without disturbing the loop below.
  _queue = std::move(waiting);
  std::vector<size_t> order;
  StableOrder(times, false, order);
  for (const size_t i : order) {
    const Notification& n = due[i];
    switch (n.What) {
      case Kind::Initialized:
        // Set before raising, so a subscriber can call LoadBanner from inside this notification.
        _initialized = true;
        Say(AdLogLevel::Info, "initialised");
        OnInitialized.Raise(n.Unit);
        break;
      case Kind::AdLoaded:
        _bannerLoading = false;
        // Likewise set first: ShowBanner works from inside the loaded notification.
        _bannerLoaded = true;
        OnAdLoaded.Raise(n.Unit, n.Number);
        break;
      case Kind::InterstitialDismissed:
        OnInterstitialDismissed.Raise(n.Unit);
        break;
      case Kind::RewardReceived:
        OnRewardedVideoReceivedReward.Raise(n.Unit, n.Text, n.Number);
        break;
      case Kind::VideoClosed:
        OnRewardedVideoClosed.Raise(n.Unit);
        // Cleared after the subscribers have run, so a video asked for inside the closing
        // notification still counts as unavailable and is answered with a failure.
        _videoClosing = false;
        break;
      case Kind::RewardedFailed:
        OnRewardedFailed.Raise(n.Unit, n.Text);
        break;
    }
  }
}

}  // namespace quiver::sdk
