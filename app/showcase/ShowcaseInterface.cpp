/*
 * Builds the showcase's canvas under the given node: a title, a hint and a button whose taps are
 * counted and fade the hint. The nodes are made once, and afterwards only the click handler
 * changes them.
 */
#include "app/showcase/ShowcaseInterface.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"

namespace quiver::showcase {

void BuildShowcaseInterface(World& world, Node& interfaceRoot) {
  Node& canvasNode = world.CreateNode("Canvas", &interfaceRoot);
  canvasNode.AddComponent<UiCanvas>();

  Node& title = world.CreateNode("Title", &canvasNode);
  title.AddComponent<RectTransform>().PinTo(Vec2(0.5f, 1.0f), Vec2(0.0f, -140.0f), Vec2(1000.0f, 120.0f));
  // The literal is split because a hex escape takes in every hex digit after it, so a joined "3"
  // would become part of \xB7. The two bytes are the UTF-8 division sign.
  auto& titleLabel = title.AddComponent<TextLabel>(
      "Quiver  +10  x2  \xC3\xB7"
      "3",
      84.0f);
  titleLabel.Color = Vec4(1.0f, 1.0f, 1.0f, 1.0f);

  // The hint fades in and out with each tap of the button.
  Node& hint = world.CreateNode("Hint", &canvasNode);
  hint.AddComponent<RectTransform>().PinTo(Vec2(0.5f, 0.0f), Vec2(0.0f, 420.0f), Vec2(900.0f, 110.0f));
  auto& hintGroup = hint.AddComponent<FadeGroup>();
  Node& hintText = world.CreateNode("Text", &hint);
  hintText.AddComponent<TextLabel>("Drag to steer  120 <sprite=0>", 70.0f);

  Node& button = world.CreateNode("Button", &canvasNode);
  button.AddComponent<RectTransform>().PinTo(Vec2(0.5f, 0.0f), Vec2(0.0f, 240.0f), Vec2(560.0f, 150.0f));
  auto& image = button.AddComponent<UiImage>();
  image.SetPicture(Picture::ButtonEnabled);
  auto& click = button.AddComponent<UiButton>();
  auto& counter = button.AddComponent<ShowcaseButtonCounter>();
  Node& buttonText = world.CreateNode("Text", &button);
  buttonText.AddComponent<TextLabel>("TAP", 72.0f);

  // The handler runs after this function has returned, so it captures component pointers by value;
  // both components must live as long as the button can be clicked.
  FadeGroup* group = &hintGroup;
  ShowcaseButtonCounter* taps = &counter;
  click.OnClick.Subscribe([group, taps] {
    ++taps->Taps;
    // The direction follows the current alpha, so a tap during a fade works too: at 0.3 the hint
    // goes to 1, at 0.8 to 0.
    Tween::Fade(*group, group->Alpha > 0.5f ? 0.0f : 1.0f, 0.5f);
  });
}

}  // namespace quiver::showcase
