#pragma once
// TextLabel: a rich-text label, on the interface or in the world.
//
//   on the interface  (a node below a UiCanvas) the text is laid out inside the node's rectangle,
//                     FontSize in canvas reference units (the height of one line)
//   in the world      (any other node) the text stands at the node's world position, turned to
//                     face the camera, FontSize in metres; it never shrinks below MinScreenSize
//                     reference units, so a far gate still reads. It fades with its distance ahead
//                     of the camera (Fade): far rows fade out instead of piling up at the horizon,
//                     and a label can also fade as the camera comes right up to it
//
// The text may hold "<sprite=N>": the label's InlineSprites[N] is drawn in its place, as tall as
// the line (InlineSprites starts with the coin). An index past the list draws nothing. Lines break
// only at '\n'. Numbers use the bold face when Bold is on.
//
// Not a hit target unless RaycastTarget is set (labels sit on buttons; the button's image takes
// the tap).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RichText.h"

namespace quiver {

// How a world label fades with its depth ahead of the camera, in metres along the view: fully shown
// from NearFull to FarFull, gone nearer than NearHidden and farther than FarHidden, linear in
// between. A full bound at 0 switches its side off; a hidden bound not beyond its full bound cuts
// sharply at the full bound.
struct LabelDistanceFade {
  float NearHidden = 0.0f;
  float NearFull = 0.0f;
  float FarFull = 40.0f;
  float FarHidden = 60.0f;

  // 0 (hidden) .. 1 (fully shown) at this depth.
  [[nodiscard]] float AlphaAt(float depth) const;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class TextLabel : public Component {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string text, float fontSize = 64.0f) : Text(std::move(text)), FontSize(fontSize) {}

  std::string Text;
  float FontSize = 64.0f;
  Vec4 Color{1.0f};
  TextAlign Align = TextAlign::Center;
  TextVerticalAlign VerticalAlign = TextVerticalAlign::Middle;
  bool Bold = true;
  bool RaycastTarget = false;
  std::vector<Picture> InlineSprites{Picture::Coin};
  float MinScreenSize = 36.0f;  // world labels only: smallest line height on screen, reference units
  LabelDistanceFade Fade;       // world labels only

  void SetText(std::string text) { Text = std::move(text); }
  [[nodiscard]] const std::string& GetText() const { return Text; }

  // The runs of the current text (parsed again only when the text has changed).
  [[nodiscard]] const std::vector<RichTextRun>& Runs() const;

  // -- steps --
  void OnEnable() override;   // joins the UiSystem's label list (world labels are drawn from it)
  void OnDisable() override;  // leaves it

 private:
  mutable std::string _parsedText;
  mutable std::vector<RichTextRun> _runs;
  mutable bool _parsed = false;
};

}  // namespace quiver
