/*
 * Turns anchors, pivot, offset and size into a screen rectangle. The setters store reference
 * units, and Resolve multiplies them by the canvas scale on top of the parent's pixels. The offset
 * lives in the node's local position, not in a field here.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quiver {

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3 p = GetNode().LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  const Vec3 p = GetNode().LocalPosition();
  // z is carried over, so a move in the plane keeps the node's depth.
  GetNode().SetLocalPosition({position.x, position.y, p.z});
}

RectTransform& RectTransform::PinTo(Vec2 anchor, Vec2 position, Vec2 size) {
  AnchorMin = AnchorMax = Pivot = anchor;
  SizeDelta = size;
  SetAnchoredPosition(position);
  return *this;
}

RectTransform& RectTransform::Stretch(UiInsets margins) {
  AnchorMin = Vec2(0.0f);
  AnchorMax = Vec2(1.0f);
  Pivot = Vec2(0.5f);
  // With Left 20 and Right 10 in a parent 100 wide at scale 1, SizeDelta.x is -30 and the offset
  // 5: the rectangle runs from 20 to 90.
  SizeDelta = {-(margins.Left + margins.Right), -(margins.Bottom + margins.Top)};
  SetAnchoredPosition({(margins.Left - margins.Right) * 0.5f, (margins.Bottom - margins.Top) * 0.5f});
  return *this;
}

Vec2 RectTransform::ReferenceSize() const { return _scale > 0.0f ? _screenRect.Size() / _scale : Vec2(0.0f); }

UiRect RectTransform::Resolve(const UiRect& parent, float scale, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                              Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 localScale) {
  const Vec2 lo = parent.Min + parent.Size() * anchorMin;
  const Vec2 hi = parent.Min + parent.Size() * anchorMax;
  // Taken from the anchor span before localScale applies, so scaling leaves this point in place.
  const Vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition * scale;
  // A rectangle squeezed below nothing is empty, not inside out.
  const Vec2 size = glm::max((hi - lo + sizeDelta * scale) * localScale, Vec2(0.0f));
  UiRect r;
  r.Min = pivotPoint - size * pivot;
  r.Max = r.Min + size;
  return r;
}

UiRect RectTransform::Resolve(const UiRect& parent, float scale) const {
  const Vec3 s = GetNode().LocalScale();
  return Resolve(parent, scale, AnchorMin, AnchorMax, Pivot, AnchoredPosition(), SizeDelta, {s.x, s.y});
}

}  // namespace quiver
