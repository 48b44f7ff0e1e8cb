#pragma once
// UiImage: a rectangle of the interface filled with a colour or with a picture of the interface
// atlas tinted by that colour. The picture can be swapped at any time (a button's enabled and
// disabled looks, a switch's on and off backgrounds).
//
// With RaycastTarget on (the default) the image can be hit: it catches taps for the nearest
// control at or above its node, and counts as "over the interface".

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Picture.h"

namespace quiver {

class UiImage : public Component {
 public:
  UiImage() = default;
  explicit UiImage(Picture picture, Vec4 color = Vec4(1.0f)) : Color(color), Sprite(picture) {}

  Vec4 Color{1.0f};  // linear 0..1, alpha multiplies with the fade groups above
  Picture Sprite = Picture::None;
  bool RaycastTarget = true;

  [[nodiscard]] Picture GetPicture() const { return Sprite; }
  void SetPicture(Picture picture) { Sprite = picture; }
};

}  // namespace quiver
