/*
 * Estimates a text's width from its character count alone, then fits either the font size or the
 * pill to that estimate.
 */
#include "game/ui/NumberFit.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace quiver {

float NumberWidth(std::string_view text, float fontSize) {
  return static_cast<float>(text.size()) * DIGIT_WIDTH * fontSize;
}

float FittingFontSize(std::string_view text, float width, float fontSize) {
  const float needed = NumberWidth(text, fontSize);
  if (needed <= width || needed <= 0.0f) return fontSize;
  // Width grows in proportion to font size: "12345" at size 40 needs 122, so a width of 61 gives
  // size 20.
  return fontSize * std::max(width, 0.0f) / needed;
}

void ShowShrunkToFit(TextLabel& label, std::string text, float width, float fontSize) {
  // Measured before the move below, which may empty text.
  label.FontSize = FittingFontSize(text, width, fontSize);
  label.SetText(std::move(text));
}

void ShowInGrowingPill(TextLabel& label, std::string text, RectTransform& pill, float minWidth, float padding) {
  pill.SizeDelta.x = std::max(minWidth, NumberWidth(text, label.FontSize) + 2.0f * padding);
  label.SetText(std::move(text));
}

}  // namespace quiver
