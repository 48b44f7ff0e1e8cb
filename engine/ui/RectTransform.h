#pragma once
// RectTransform: where an interface node sits inside its parent's rectangle.
//
//   anchors   AnchorMin / AnchorMax are fractions of the parent's rectangle (0,0 bottom left,
//             1,1 top right). Equal anchors pin the node to one point; apart, they stretch it.
//   size      the anchors' span plus SizeDelta (canvas reference units, so 100 is the same share
//             of the screen on every phone)
//   position  the pivot (a fraction of the node's own rectangle) sits at the anchors' pivot point
//             plus the anchored position, also in reference units
//   scale     the node's local scale (x, y) grows or shrinks the rectangle about its pivot; children
//             lay out inside the scaled rectangle
//
// The anchored position IS the node's local position (x, y): tweens of a node's local position
// move interface nodes too, and SetAnchoredPosition is the same as SetLocalPosition. A node under a
// canvas without a RectTransform fills its parent's rectangle.
//
// ScreenRect() is the rectangle of the latest layout (UiSystem lays out at the start of every frame
// and whenever it is asked for a hit test or a drawing), in screen pixels, bottom-left origin.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace quiver {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin{0.5f};
  Vec2 AnchorMax{0.5f};
  Vec2 Pivot{0.5f};
  Vec2 SizeDelta{100.0f};

  [[nodiscard]] Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // -- set-up shortcuts --
  // Pinned to one point of the parent (anchors and pivot both there), at an offset, of a size.
  RectTransform& PinTo(Vec2 anchor, Vec2 position, Vec2 size);
  // Stretched over the parent, inset by these margins (reference units).
  RectTransform& Stretch(UiInsets margins = {});

  // -- the latest layout --
  [[nodiscard]] const UiRect& ScreenRect() const { return _screenRect; }
  // Width and height of the rectangle in canvas reference units (what a switch's knob travel uses).
  [[nodiscard]] Vec2 ReferenceSize() const;

  // The rectangle for the given parent rectangle and canvas scale (pixels per reference unit).
  [[nodiscard]] static UiRect Resolve(const UiRect& parent, float scale, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                      Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 localScale = Vec2(1.0f));
  [[nodiscard]] UiRect Resolve(const UiRect& parent, float scale) const;

 private:
  friend class UiSystem;
  UiRect _screenRect;
  float _scale = 1.0f;
};

}  // namespace quiver
