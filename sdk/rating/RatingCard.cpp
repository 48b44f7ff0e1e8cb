/*
 * Builds the card's node tree once, then keeps its visibility in step with the prompt by asking
 * IsShowing() on every LateUpdate. The Rate and Not now buttons only call the prompt; they don't
 * hide the card themselves, which happens when LateUpdate next finds the prompt closed. The star
 * count lives here until Rate sends it, and the stored node pointers stay null until Awake fills
 * them.
 */
#include "sdk/rating/RatingCard.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "sdk/Services.h"

namespace quiver::sdk {

namespace {

const Vec4 BACKDROP{0.02f, 0.02f, 0.05f, 0.72f};
const Vec4 CARD{0.98f, 0.97f, 0.94f, 1.0f};
const Vec4 INK{0.10f, 0.10f, 0.16f, 1.0f};
const Vec4 SOFT_INK{0.36f, 0.36f, 0.42f, 1.0f};
const Vec4 STAR_ON{1.0f, 0.74f, 0.10f, 1.0f};    // amber
const Vec4 STAR_OFF{0.80f, 0.80f, 0.84f, 1.0f};  // pale grey
const Vec4 RATE{0.16f, 0.62f, 0.30f, 1.0f};
const Vec4 WHITE{1.0f};
const Vec4 CLEAR{1.0f, 1.0f, 1.0f, 0.0f};  // a hit area that draws nothing

constexpr Vec2 CARD_SIZE{900.0f, 860.0f};
constexpr float STAR_SIZE = 150.0f;
constexpr float STAR_PITCH = 160.0f;

TextLabel& Text(Node& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, std::string text, float fontSize,
                Vec4 color, bool bold = true) {
  Node& node = parent.CreateChild(name);
  node.AddComponent<RectTransform>().PinTo(anchor, position, size);
  TextLabel& label = node.AddComponent<TextLabel>(std::move(text), fontSize);
  label.Color = color;
  label.Bold = bold;
  return label;
}

}  // namespace

void RatingCard::Awake() {
  Node& canvas = GetNode().CreateChild("RatingCanvas");
  canvas.AddComponent<UiCanvas>().SortOrder = CARD_SORT_ORDER;

  // The backdrop takes every tap that misses the card's controls.
  _root = &canvas.CreateChild("RatingCard");
  _root->AddComponent<RectTransform>().Stretch();
  _root->AddComponent<UiImage>(Picture::None, BACKDROP);

  const RatingPrompt& prompt = GetWorld().GetSystem<Services>().Rating();
  Node& card = _root->CreateChild("Card");
  card.AddComponent<RectTransform>().PinTo(Vec2(0.5f), Vec2(0.0f), CARD_SIZE);
  card.AddComponent<UiImage>(Picture::Panel, CARD);
  Text(card, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -130.0f), Vec2(840.0f, 110.0f), std::string(prompt.Title()), 84.0f,
       INK);
  Text(card, "Hint", Vec2(0.5f, 1.0f), Vec2(0.0f, -230.0f), Vec2(840.0f, 70.0f), "Tap a star to rate", 50.0f, SOFT_INK,
       false);

  for (int i = 0; i < STAR_COUNT; ++i) {
    Node& star = card.CreateChild("Star" + std::to_string(i + 1));
    // Star 2 is the middle of five, so x runs -320, -160, 0, 160, 320. The 2.0 must change along
    // with STAR_COUNT, or the row sits off centre.
    const float x = (static_cast<float>(i) - 2.0f) * STAR_PITCH;
    star.AddComponent<RectTransform>().PinTo(Vec2(0.5f, 1.0f), Vec2(x, -345.0f), Vec2(STAR_SIZE));
    star.AddComponent<UiImage>(Picture::None, CLEAR);
    Node& glyph = star.CreateChild("Glyph");
    glyph.AddComponent<RectTransform>().Stretch();
    _starLabels[i] = &glyph.AddComponent<TextLabel>(STAR, STAR_SIZE * 0.9f);
    const int stars = i + 1;
    // The count is captured by value, as each button must keep its own number after the loop moves
    // on.
    star.AddComponent<UiButton>().OnClick.Subscribe([this, stars] { PickStars(stars); });
    _starNodes[i] = &star;
  }

  _rate = &card.CreateChild("Rate");
  _rate->AddComponent<RectTransform>().PinTo(Vec2(0.5f, 0.0f), Vec2(0.0f, 235.0f), Vec2(560.0f, 140.0f));
  _rate->AddComponent<UiImage>(Picture::ButtonEnabled, RATE);
  Text(*_rate, "Label", Vec2(0.5f), Vec2(0.0f), Vec2(540.0f, 130.0f), std::string(prompt.RateLabel()), 72.0f, WHITE);
  // Reads _stars when tapped, not when built, so it sends the latest pick.
  _rate->AddComponent<UiButton>().OnClick.Subscribe([this] { GetWorld().GetSystem<Services>().Rating().Rate(_stars); });

  _notNow = &card.CreateChild("NotNow");
  _notNow->AddComponent<RectTransform>().PinTo(Vec2(0.5f, 0.0f), Vec2(0.0f, 95.0f), Vec2(460.0f, 110.0f));
  _notNow->AddComponent<UiImage>(Picture::None, CLEAR);
  Text(*_notNow, "Label", Vec2(0.5f), Vec2(0.0f), Vec2(440.0f, 100.0f), std::string(prompt.NotNowLabel()), 58.0f,
       SOFT_INK);
  _notNow->AddComponent<UiButton>().OnClick.Subscribe([this] { GetWorld().GetSystem<Services>().Rating().NotNow(); });

  // The star labels were created without a colour; this gives them their first one.
  Paint();
  _root->SetActive(false);
  // Syncs once right away, so a prompt already showing when the card is built appears without
  // waiting for the next frame.
  LateUpdate();
}

void RatingCard::LateUpdate() {
  const bool showing = GetWorld().GetSystem<Services>().Rating().IsShowing();
  // Resets only on the change from hidden to showing. Doing it on every frame of a showing would
  // undo the player's pick.
  if (showing && !_wasShowing) PickStars(STAR_COUNT);
  if (_root && _root->ActiveSelf() != showing) _root->SetActive(showing);
  _wasShowing = showing;
}

void RatingCard::PickStars(int stars) {
  _stars = std::clamp(stars, 1, STAR_COUNT);
  Paint();
}

// Null for an index outside 0 to 4, and for every index before Awake.
Node* RatingCard::Star(int index) const { return index >= 0 && index < STAR_COUNT ? _starNodes[index] : nullptr; }

void RatingCard::Paint() {
  for (int i = 0; i < STAR_COUNT; ++i) {
    // The null check lets PickStars run before Awake: the count is kept and Awake's Paint shows
    // it. With 3 picked, indexes 0 to 2 are amber and 3 and 4 grey.
    if (_starLabels[i]) _starLabels[i]->Color = i < _stars ? STAR_ON : STAR_OFF;
  }
}

}  // namespace quiver::sdk
