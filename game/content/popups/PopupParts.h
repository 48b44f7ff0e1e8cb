#pragma once
// Small node makers the popup builders share. Every node is pinned to the centre of its parent
// with a centred pivot, so a node's world position is its offset from the canvas centre in
// reference units: the flying coins move in world positions and land where they should.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Picture.h"

namespace quiver {

class FadeGroup;
class FlyingCoins;
class Node;
class TextLabel;
class UiButton;
class UiImage;

namespace popup_parts {

// A child pinned at centre + offset, of a size.
Node& Pinned(Node& parent, std::string name, Vec2 offset, Vec2 size);
// A child stretched over its parent.
Node& Stretched(Node& parent, std::string name);
// A picture (or a flat colour with Picture::None).
UiImage& Image(Node& node, Picture picture, Vec4 color);
// A label filling its node.
TextLabel& Label(Node& node, std::string text, float fontSize, Vec4 color);
// The popup's root: stretched over the canvas, inactive, with its fade group.
Node& PopupRoot(Node& canvas, std::string name);
// The dimmed backdrop that swallows taps meant for the game behind the popup.
Node& Backdrop(Node& popup);
// A burst of coin pictures resting invisible at offset (they never take taps).
FlyingCoins& CoinBurst(Node& popup, std::string name, Vec2 offset);

}  // namespace popup_parts
}  // namespace quiver
