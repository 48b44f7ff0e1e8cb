/*
 * Builds the views of a banner, a cross-promotion tile, an interstitial and a rewarded video under
 * one canvas, and keeps them in step with AdService. Awake makes all the nodes once and hidden;
 * after that LateUpdate only switches them on and off and rewrites the countdowns. The service
 * alone decides what shows: the close buttons call into it and hide nothing themselves, so a view
 * goes at the LateUpdate after the service's state has changed. While the banner is up the
 * interface's safe area is enlarged by its height, with the host's own insets kept aside to be put
 * back.
 */
#include "sdk/ads/AdOverlay.h"

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "sdk/ads/AdService.h"

namespace quiver::sdk {

namespace {

// Red, green, blue and alpha from 0 to 1. At 0.88 the interstitial's backdrop lets a little of the
// game through; the video's backdrop is opaque.
const Vec4 BACKDROP{0.02f, 0.02f, 0.04f, 0.88f};
const Vec4 VIDEO_BACKDROP{0.01f, 0.01f, 0.02f, 1.0f};
const Vec4 STRIP{0.13f, 0.14f, 0.18f, 1.0f};
const Vec4 CARD{0.97f, 0.97f, 0.95f, 1.0f};
const Vec4 INK{0.10f, 0.10f, 0.14f, 1.0f};
const Vec4 MARK{1.0f, 0.78f, 0.16f, 1.0f};  // the amber "Ad" badge every ad carries
const Vec4 TILE{0.42f, 0.24f, 0.78f, 1.0f};
const Vec4 SCREEN{0.10f, 0.46f, 0.52f, 1.0f};
const Vec4 CLOSE{0.16f, 0.16f, 0.20f, 0.92f};
const Vec4 WHITE{1.0f};

// The overlay's parts take their names and texts as the code writes them: each string is made in
// here, once, rather than at every call.
RectTransform& PanelRect(Node& parent, const char* name, Vec4 color, Picture picture) {
  // The rectangle comes back unplaced: the caller has to pin it, stretch it or set its anchors.
  Node& node = parent.CreateChild(name);
  RectTransform& rect = node.AddComponent<RectTransform>();
  node.AddComponent<UiImage>(picture, color);
  return rect;
}

// A panel pinned to a point of its parent.
Node& PinnedPanel(Node& parent, const char* name, Vec4 color, Vec2 anchor, Vec2 position, Vec2 size,
                  Picture picture = Picture::Panel) {
  RectTransform& rect = PanelRect(parent, name, color, picture);
  rect.PinTo(anchor, position, size);
  return rect.GetNode();
}

// A panel over the whole of its parent.
Node& StretchedPanel(Node& parent, const char* name, Vec4 color) {
  RectTransform& rect = PanelRect(parent, name, color, Picture::None);
  rect.Stretch();
  return rect.GetNode();
}

// Text stretched over the whole of its parent, so it follows the parent's size. Bold stays at
// TextLabel's default; a caller that wants a plain face clears it on the label returned.
TextLabel& Label(Node& parent, const char* name, const char* text, float size, Vec4 color) {
  Node& node = parent.CreateChild(name);
  node.AddComponent<RectTransform>().Stretch();
  TextLabel& label = node.AddComponent<TextLabel>(text, size);
  label.Color = color;
  return label;
}

// A line of text pinned to a point of its parent.
TextLabel& PinnedText(Node& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* text,
                      float fontSize, Vec4 color, bool bold) {
  Node& node = parent.CreateChild(name);
  node.AddComponent<RectTransform>().PinTo(anchor, position, size);
  TextLabel& label = node.AddComponent<TextLabel>(text, fontSize);
  label.Color = color;
  label.Bold = bold;
  return label;
}

// The amber badge that marks every ad as one.
void Badge(Node& parent, Vec2 anchor, Vec2 position, Vec2 size, const char* text) {
  // The text size follows the badge's height: a badge 64 high gets text of about 39.7.
  Node& badge = PinnedPanel(parent, "AdBadge", MARK, anchor, position, size);
  Label(badge, "Text", text, size.y * 0.62f, INK);
}

// A round button whose cross scales with it: size 130 gives a cross of 91. The handler is moved
// into the button, which keeps it for as long as it is subscribed.
Node& CloseButton(Node& parent, Vec2 anchor, Vec2 position, float size, Event<>::Handler onClick) {
  Node& node = PinnedPanel(parent, "Close", CLOSE, anchor, position, Vec2(size), Picture::Circle);
  Label(node, "Cross", "\xC3\x97", size * 0.7f, WHITE);  // the multiplication sign as a cross
  node.AddComponent<UiButton>().OnClick.Subscribe(std::move(onClick));
  return node;
}

}  // namespace

// LateUpdate runs last because it writes through the pointers the Build methods set; calling it
// here brings the views in line with the service at once instead of at the next update.
void AdOverlay::Awake() {
  Node& canvas = GetNode().CreateChild("AdCanvas");
  canvas.AddComponent<UiCanvas>().SortOrder = OVERLAY_SORT_ORDER;
  BuildCrossPromo(canvas);
  BuildBanner(canvas);
  BuildInterstitial(canvas);
  BuildRewarded(canvas);
  LateUpdate();
}

void AdOverlay::BuildBanner(Node& canvas) {
  RectTransform& rect = PanelRect(canvas, "Banner", STRIP, Picture::None);
  _banner = &rect.GetNode();
  // Both anchors lie on the bottom edge, from the left corner to the right, so the strip is as
  // wide as the canvas and SizeDelta adds only its height. The pivot on the bottom edge lets
  // ApplySafeArea raise the strip by a plain vertical offset.
  rect.AnchorMin = Vec2(0.0f, 0.0f);
  rect.AnchorMax = Vec2(1.0f, 0.0f);
  rect.Pivot = Vec2(0.5f, 0.0f);
  rect.SizeDelta = Vec2(0.0f, AdService::BANNER_HEIGHT);
  Badge(*_banner, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(100.0f, 64.0f), "Ad");
  TextLabel& text = Label(*_banner, "Text", "Sample banner - local ad service", 44.0f, WHITE);
  text.Bold = false;
  _banner->SetActive(false);
}

void AdOverlay::BuildCrossPromo(Node& canvas) {
  // Pinned to the left edge, 62% of the way up the canvas.
  _crossPromo = &PinnedPanel(canvas, "CrossPromo", TILE, Vec2(0.0f, 0.62f), Vec2(150.0f, 0.0f), Vec2(240.0f, 260.0f));
  Label(*_crossPromo, "Text", "More\ngames", 52.0f, WHITE);
  Badge(*_crossPromo, Vec2(0.5f, 1.0f), Vec2(0.0f, -26.0f), Vec2(80.0f, 44.0f), "Ad");
  _crossPromo->AddComponent<UiButton>().OnClick.Subscribe([] { Log::Info("Ads service: cross-promotion tapped"); });
  _crossPromo->SetActive(false);
}

void AdOverlay::BuildInterstitial(Node& canvas) {
  _interstitial = &StretchedPanel(canvas, "Interstitial", BACKDROP);
  Node& card = PinnedPanel(*_interstitial, "Card", CARD, Vec2(0.5f), Vec2(0.0f), Vec2(900.0f, 1380.0f));
  Badge(card, Vec2(0.0f, 1.0f), Vec2(110.0f, -70.0f), Vec2(140.0f, 76.0f), "AD");

  PinnedText(card, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -230.0f), Vec2(820.0f, 120.0f), "Advertisement", 84.0f, INK,
             true);

  Node& screen = PinnedPanel(card, "Picture", SCREEN, Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(760.0f, 640.0f));
  TextLabel& body = Label(screen, "Text", "A sample interstitial\nfrom the local ad service", 52.0f, WHITE);
  body.Bold = false;

  // Starts empty: LateUpdate writes the seconds while the interstitial shows.
  _interstitialCountdown =
      &PinnedText(card, "Countdown", Vec2(0.5f, 0.0f), Vec2(0.0f, 110.0f), Vec2(820.0f, 90.0f), "", 52.0f, INK, false);

  // The service is looked up at the click, not kept. The handler holds this overlay by pointer, so
  // the button must not outlive it.
  _interstitialClose = &CloseButton(card, Vec2(1.0f), Vec2(-90.0f, -90.0f), 130.0f,
                                    [this] { GetWorld().GetSystem<AdService>().CloseInterstitial(); });
  _interstitial->SetActive(false);
}

void AdOverlay::BuildRewarded(Node& canvas) {
  _rewarded = &StretchedPanel(canvas, "RewardedVideo", VIDEO_BACKDROP);
  Badge(*_rewarded, Vec2(0.0f, 1.0f), Vec2(120.0f, -120.0f), Vec2(140.0f, 76.0f), "AD");

  PinnedText(*_rewarded, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -330.0f), Vec2(1000.0f, 120.0f), "Rewarded video", 80.0f,
             WHITE, true);

  Node& screen = PinnedPanel(*_rewarded, "Picture", SCREEN, Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(960.0f, 760.0f));
  TextLabel& body = Label(screen, "Text", "Sample video\nfrom the local ad service", 52.0f, WHITE);
  body.Bold = false;

  _rewardedCountdown = &PinnedText(*_rewarded, "Countdown", Vec2(0.5f, 0.0f), Vec2(0.0f, 420.0f),
                                   Vec2(1000.0f, 130.0f), "", 96.0f, MARK, true);
  PinnedText(*_rewarded, "Hint", Vec2(0.5f, 0.0f), Vec2(0.0f, 290.0f), Vec2(1000.0f, 80.0f),
             "Watch to the end for the reward", 44.0f, Vec4(0.75f, 0.75f, 0.8f, 1.0f), false);

  _rewardedClose = &CloseButton(*_rewarded, Vec2(1.0f), Vec2(-120.0f, -120.0f), 130.0f,
                                [this] { GetWorld().GetSystem<AdService>().CloseRewardedVideo(); });
  _rewarded->SetActive(false);
}

void AdOverlay::LateUpdate() {
  const AdService& service = GetWorld().GetSystem<AdService>();
  // Touches a node only when its own flag differs, so an update that changes nothing makes no
  // SetActive call.
  const auto show = [](Node* node, bool on) {
    if (node && node->ActiveSelf() != on) node->SetActive(on);
  };
  show(_banner, service.IsBannerVisible());
  show(_crossPromo, service.IsCrossPromoVisible());

  const bool interstitial = service.Showing() == FullScreenAd::Interstitial;
  show(_interstitial, interstitial);
  if (interstitial) {
    // Whether the button shows and what the countdown says are two separate answers from the
    // service; the text goes blank once no seconds are left.
    show(_interstitialClose, service.CanCloseInterstitial());
    const int left = service.InterstitialCloseSecondsLeft();
    _interstitialCountdown->SetText(left > 0 ? "You can close this in " + std::to_string(left) : "");
  }

  const bool video = service.Showing() == FullScreenAd::RewardedVideo;
  show(_rewarded, video);
  if (video) _rewardedCountdown->SetText("Reward in " + std::to_string(service.RewardedSecondsLeft()));

  // Runs at every update, banner or not, so that a change of the host's insets or of the screen's
  // size is picked up and a hidden banner gives its space back.
  ApplySafeArea(service.IsBannerVisible());
}

void AdOverlay::ApplySafeArea(bool bannerShown) {
  UiSystem& ui = GetWorld().GetSystem<UiSystem>();
  // Insets that differ from the ones set here last were set by the host, so they become the new
  // base. While the banner is up and they still match, the base is kept; reading them back then
  // would add the banner's height again at every update.
  if (!_applying || !(ui.SafeArea() == _appliedInsets)) _hostInsets = ui.SafeArea();
  // With no banner now and none at the last update, the host's insets are left alone. On the first
  // update after the banner goes, the code runs on and sets them back.
  if (!bannerShown && !_applying) return;

  UiInsets insets = _hostInsets;
  if (bannerShown) {
    const float scale = CanvasScaleFor(ui.ScreenSize(), Vec2(UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT),
                                       ScreenMatch::Expand);
    // The strip sits on top of the host's own bottom inset (the home bar).
    if (scale > 0.0f) _banner->SetLocalPosition(Vec3(0.0f, _hostInsets.Bottom / scale, 0.0f));
    // Insets are in screen units and the banner's height in canvas units, hence the scale. With a
    // scale of 0.5 and a host bottom inset of 60, the strip is raised 60 / 0.5 = 120 canvas units
    // and the bottom inset becomes 60 plus half of BANNER_HEIGHT.
    insets.Bottom += AdService::BANNER_HEIGHT * scale;
  }
  ui.SetSafeArea(insets);
  _appliedInsets = insets;
  _applying = bannerShown;
}

void AdOverlay::OnDestroy() {
  // Gives the host its insets back if the banner's share is still in them; clearing the flag makes
  // a second call do nothing.
  if (_applying) GetWorld().GetSystem<UiSystem>().SetSafeArea(_hostInsets);
  _applying = false;
}

}  // namespace quiver::sdk
