#include "game/ui/LandscapeCard.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace quiver {

namespace {

const Vec4 BACKDROP{0.04f, 0.05f, 0.12f, 0.96f};
const Vec4 PHONE{1.0f, 1.0f, 1.0f, 0.92f};
const Vec4 SCREEN{0.20f, 0.42f, 0.86f, 1.0f};
const Vec4 WHITE{1.0f};
const Vec4 SOFT{0.78f, 0.80f, 0.88f, 1.0f};

}  // namespace

void LandscapeCard::Awake() {
  Node& canvas = GetNode().CreateChild("LandscapeCanvas");
  canvas.AddComponent<UiCanvas>().SortOrder = CARD_SORT_ORDER;
  _card = &canvas.CreateChild("LandscapeCard");
  _card->AddComponent<RectTransform>().Stretch();
  _card->AddComponent<UiImage>(Picture::None, BACKDROP);  // takes every tap while shown

  const auto part = [this](const char* name, Vec2 position, Vec2 size) -> Node& {
    Node& node = _card->CreateChild(name);
    _parts.push_back(
        {&node.AddComponent<RectTransform>().PinTo(Vec2(0.5f), position, size), position, size, nullptr, 0.0f});
    return node;
  };
  // A phone standing upright: what the player is asked to do, in a picture.
  Node& phone = part("Phone", Vec2(0.0f, 130.0f), Vec2(220.0f, 380.0f));
  phone.AddComponent<UiImage>(Picture::Panel, PHONE);
  Node& screen = phone.CreateChild("Screen");
  screen.AddComponent<RectTransform>().Stretch({18.0f, 18.0f, 46.0f, 34.0f});
  screen.AddComponent<UiImage>(Picture::Panel, SCREEN);

  Node& title = part("Title", Vec2(0.0f, -180.0f), Vec2(1300.0f, 110.0f));
  TextLabel& titleText = title.AddComponent<TextLabel>(TITLE, 84.0f);
  titleText.Color = WHITE;
  _parts.back().Label = &titleText;
  _parts.back().FontSize = titleText.FontSize;

  Node& body = part("Body", Vec2(0.0f, -280.0f), Vec2(1300.0f, 80.0f));
  TextLabel& bodyText = body.AddComponent<TextLabel>(BODY, 56.0f);
  bodyText.Color = SOFT;
  bodyText.Bold = false;
  _parts.back().Label = &bodyText;
  _parts.back().FontSize = bodyText.FontSize;

  _card->SetActive(false);
  LateUpdate();
}

void LandscapeCard::LateUpdate() {
  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  const bool landscape = screen.x > screen.y && screen.y > 0.0f;
  if (_card && _card->ActiveSelf() != landscape) _card->SetActive(landscape);
  if (landscape) Fit(screen);
}

void LandscapeCard::Fit(Vec2 screen) {
  // On its side the canvas fits the screen's height, so a portrait-sized card would be a small
  // stamp in the middle: enlarge it as far as the screen's height (and width) allows.
  const float canvasWidth = UiCanvas::REFERENCE_HEIGHT * screen.x / screen.y;
  const float zoom = std::clamp(canvasWidth * 0.9f / CONTENT_WIDTH, 1.0f, MAX_ZOOM);
  if (zoom == _zoom) return;
  _zoom = zoom;
  for (const Part& p : _parts) {
    p.Rect->SetAnchoredPosition(p.Position * zoom);
    p.Rect->SizeDelta = p.Size * zoom;
    if (p.Label) p.Label->FontSize = p.FontSize * zoom;
  }
}

}  // namespace quiver
