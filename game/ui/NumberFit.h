#pragma once
// NumberFit: keeps a plain decimal number (−2147483648 … 2147483647, never grouped or shortened)
// inside its pill on the heads-up display, either by growing the pill (where the layout has room,
// as over the swarm) or by setting the text smaller (where it has none, as in the top row).
//
// The game's numbers are drawn in its one bold face, whose digits are all as wide, and none of
// whose signs is wider, as DIGIT_WIDTH line heights: a number's width is its length times that.

#include <string_view>

namespace quiver {

class RectTransform;
class TextLabel;

inline constexpr float DIGIT_WIDTH = 0.61f;  // widest digit or minus sign, per line height (bold)

// Width of text in reference units at this line height.
[[nodiscard]] float NumberWidth(std::string_view text, float fontSize);

// The largest font size, no more than fontSize, at which text fits width.
[[nodiscard]] float FittingFontSize(std::string_view text, float width, float fontSize);

// Sets label's text and shrinks it, from fontSize down, to fit width (reference units).
void ShowShrunkToFit(TextLabel& label, std::string text, float width, float fontSize);

// Sets label's text and widens pill, from minWidth up, so the text fits with padding on each side.
void ShowInGrowingPill(TextLabel& label, std::string text, RectTransform& pill, float minWidth, float padding);

}  // namespace quiver
