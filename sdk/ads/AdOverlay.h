#pragma once
// AdOverlay: draws the local ad service's ads over everything else, with the interface toolkit, and
// hands the player's taps on them back to the service. One per World, on a node of the scene that
// lives for the whole run ("Main").
//
//   banner          a strip along the bottom edge, marked "Ad"; while it shows, the interface's
//                   safe area grows by its height, so anything fitted to the safe area stays clear
//   cross-promotion a small tile at the left edge
//   interstitial    covers the screen: a card marked "AD" / "Advertisement", and a close control
//                   that appears after the service's close delay (a countdown until then)
//   rewarded video  covers the screen with a countdown "Reward in N" and a close control that ends
//                   the video early (no reward)
//
// The ad nodes take every tap that lands on them: nothing behind a full-screen ad hears the player.
//
// Steps:
//   Awake()      builds the canvas (sort order OVERLAY_SORT_ORDER) and the ad nodes, all hidden
//   LateUpdate() shows what the service shows (after every game step of the frame, so an ad asked
//                for this frame is drawn this frame), updates the countdowns and the safe area
//   OnDestroy()  gives the safe area back

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace quiver {
class Node;
class TextLabel;
}  // namespace quiver

namespace quiver::sdk {

class AdOverlay : public Component {
 public:
  static constexpr int OVERLAY_SORT_ORDER = 1000;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The ad nodes, for tests and screenshots (null before Awake).
  [[nodiscard]] Node* Banner() const { return _banner; }
  [[nodiscard]] Node* CrossPromo() const { return _crossPromo; }
  [[nodiscard]] Node* Interstitial() const { return _interstitial; }
  [[nodiscard]] Node* InterstitialClose() const { return _interstitialClose; }
  [[nodiscard]] Node* RewardedVideo() const { return _rewarded; }
  [[nodiscard]] Node* RewardedClose() const { return _rewardedClose; }
  [[nodiscard]] const TextLabel* RewardedCountdown() const { return _rewardedCountdown; }
  [[nodiscard]] const TextLabel* InterstitialCountdown() const { return _interstitialCountdown; }

 private:
  void BuildBanner(Node& canvas);
  void BuildCrossPromo(Node& canvas);
  void BuildInterstitial(Node& canvas);
  void BuildRewarded(Node& canvas);
  void ApplySafeArea(bool bannerShown);

  Node* _banner = nullptr;
  Node* _crossPromo = nullptr;
  Node* _interstitial = nullptr;
  Node* _interstitialClose = nullptr;
  Node* _rewarded = nullptr;
  Node* _rewardedClose = nullptr;
  TextLabel* _rewardedCountdown = nullptr;
  TextLabel* _interstitialCountdown = nullptr;

  // The host's own insets (notch, home bar) and what this overlay last set, so a change by the host
  // is taken as its new base rather than overwritten.
  UiInsets _hostInsets;
  UiInsets _appliedInsets;
  bool _applying = false;
};

}  // namespace quiver::sdk
