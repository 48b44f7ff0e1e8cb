#pragma once
// Small node makers the popup builders share. Every node is pinned to the centre of its parent
// with a centred pivot, so a node's world position is its offset from the canvas centre in
// reference units: the flying coins move in world positions and land where they should.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiTypes.h"

namespace quiver {

class FadeGroup;
class FlyingCoins;
class Node;
class TextLabel;
class UiButton;
class UiImage;

namespace popup_parts {

// Each maker that takes a name or a text has a form for the words written in the code: the string
// is made in here once, not at every call of the builders.

// A child pinned at centre + offset, of a size.
Node& Pinned(Node& parent, std::string name, Vec2 offset, Vec2 size);
Node& Pinned(Node& parent, const char* name, Vec2 offset, Vec2 size);
// A child pinned at an anchor of its parent + offset, of a size (the HUD's and panels' corners).
Node& PinnedAt(Node& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size);
// A child stretched over its parent (inset by margins).
Node& Stretched(Node& parent, const char* name);
Node& Stretched(Node& parent, const char* name, UiInsets margins);
// A picture (or a flat colour with Picture::None).
UiImage& Image(Node& node, Picture picture, Vec4 color);
// A label filling its node.
TextLabel& Label(Node& node, std::string text, float fontSize, Vec4 color);
TextLabel& Label(Node& node, const char* text, float fontSize, Vec4 color);
// The popup's root: stretched over the canvas, inactive, with its fade group.
Node& PopupRoot(Node& canvas, const char* name);
// The dimmed backdrop that swallows taps meant for the game behind the popup.
Node& Backdrop(Node& popup);
// A burst of coin pictures resting invisible at offset (they never take taps).
FlyingCoins& CoinBurst(Node& popup, const char* name, Vec2 offset);

}  // namespace popup_parts
}  // namespace quiver
