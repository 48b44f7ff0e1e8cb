/*
 * Small builders that the popups are put together from. Each placing function creates a child
 * node, gives it a RectTransform and returns it, so that a caller can add an image or label or
 * nest further parts. The larger pieces, a popup's root, its backdrop and a burst of coins, are
 * made from these same functions. Nodes belong to their parent; callers get references only.
 */
#include "game/content/popups/PopupParts.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/content/popups/PopupStyle.h"
#include "game/ui/FlyingCoins.h"

namespace quiver::popup_parts {

// Takes a std::string for names put together at run time, such as the numbered coins. Like the
// overload below it pins to the parent's centre; PinnedAt is the one that takes another anchor.
Node& Pinned(Node& parent, std::string name, Vec2 offset, Vec2 size) {
  Node& node = parent.CreateChild(std::move(name));
  node.AddComponent<RectTransform>().PinTo(Vec2(0.5f), offset, size);
  return node;
}

Node& Pinned(Node& parent, const char* name, Vec2 offset, Vec2 size) {
  return PinnedAt(parent, name, Vec2(0.5f), offset, size);
}

Node& PinnedAt(Node& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
  Node& node = parent.CreateChild(name);
  node.AddComponent<RectTransform>().PinTo(anchor, offset, size);
  return node;
}

Node& Stretched(Node& parent, const char* name) { return Stretched(parent, name, {}); }

Node& Stretched(Node& parent, const char* name, UiInsets margins) {
  Node& node = parent.CreateChild(name);
  node.AddComponent<RectTransform>().Stretch(margins);
  return node;
}

UiImage& Image(Node& node, Picture picture, Vec4 color) { return node.AddComponent<UiImage>(picture, color); }

TextLabel& Label(Node& node, std::string text, float fontSize, Vec4 color) {
  TextLabel& label = node.AddComponent<TextLabel>(std::move(text), fontSize);
  label.Color = color;
  return label;
}

TextLabel& Label(Node& node, const char* text, float fontSize, Vec4 color) {
  return Label(node, std::string(text), fontSize, color);
}

Node& PopupRoot(Node& canvas, const char* name) {
  Node& root = Stretched(canvas, name);
  // The group is added here so that each popup's builder can fetch it from the root and give it to
  // its renderer.
  root.AddComponent<FadeGroup>(0.0f, false, false);
  // The popup starts inactive, and parts added to it later stay hidden with it. Anything that must
  // run before it is shown has to live outside this node.
  root.SetActive(false);
  return root;
}

Node& Backdrop(Node& popup) {
  Node& backdrop = Stretched(popup, "Backdrop");
  // No picture, only the colour. Its RaycastTarget is left as it is, unlike that of the coins,
  // since the backdrop has to catch the taps meant for the game behind. Callers add it first so
  // that the card comes after it.
  Image(backdrop, Picture::None, popup_style::BACKDROP);
  return backdrop;
}

FlyingCoins& CoinBurst(Node& popup, const char* name, Vec2 offset) {
  Node& origin = Pinned(popup, name, offset, Vec2(popup_style::FLYING_COIN_SIZE));
  FlyingCoins& burst = origin.AddComponent<FlyingCoins>();
  for (int i = 0; i < popup_style::COINS_PER_BURST; ++i) {
    // Coins are children of the burst's node with no offset, so all of them start stacked on its
    // centre.
    Node& coin = Pinned(origin, "Coin" + std::to_string(i), Vec2(0.0f), Vec2(popup_style::FLYING_COIN_SIZE));
    // Coins pass over the popup's buttons, so they must not take the taps.
    Image(coin, Picture::Coin, Vec4(1.0f)).RaycastTarget = false;
    // Each coin has a fade group of its own, which lets it fade apart from the others; the list
    // keeps them in the order they were made.
    burst.Coins.push_back(&coin.AddComponent<FadeGroup>(0.0f, false, false));
  }
  return burst;
}

}  // namespace quiver::popup_parts
