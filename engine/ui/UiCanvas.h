#pragma once
// UiCanvas: the root of one interface layer, laid out over the whole screen in portrait.
//
// Every length below a canvas is in reference units of a 1080 x 1920 portrait screen. The canvas
// turns them into pixels with one scale for both axes, so pictures keep their shape:
//
//   ScreenMatch::Expand (default)  scale = min(width / 1080, height / 1920): the reference screen
//                                  always fits. A phone taller than 9:16 gets the width match
//                                  (the interface fills the width, the extra height goes to the
//                                  stretched anchors); a wider window gets the height match.
//   ScreenMatch::Width / Height    scale = width / 1080, or height / 1920, whatever the shape.
//
// Screen size and device pixel ratio come from Input (the host sets them): the scale is per real
// pixel, so a phone with a ratio of 3 draws the same layout three times as sharp.
//
// Canvases draw in SortOrder (lower first; equal orders in the order they woke), each one's nodes
// in hierarchy order: parent before children, earlier siblings first. Later drawn is on top and is
// hit first. A canvas below another canvas is an ordinary node of the outer one.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

enum class ScreenMatch { Expand, Width, Height };

[[nodiscard]] float CanvasScaleFor(Vec2 screenPixels, Vec2 referenceSize, ScreenMatch match);

class UiCanvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  Vec2 ReferenceSize{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  ScreenMatch Match = ScreenMatch::Expand;
  int SortOrder = 0;

  // Pixels per reference unit for this screen.
  [[nodiscard]] float ScaleFor(Vec2 screenPixels) const { return CanvasScaleFor(screenPixels, ReferenceSize, Match); }

  // -- steps --
  void Awake() override;      // joins the UiSystem's canvas list
  void OnDestroy() override;  // leaves it
};

}  // namespace quiver
