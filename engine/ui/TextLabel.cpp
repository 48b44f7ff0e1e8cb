/*
 * Computes a label's distance fade, caches its parsed text and keeps its node listed with the
 * UiSystem while enabled.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace quiver {

float LabelDistanceFade::AlphaAt(float depth) const {
  if (!(depth == depth)) return 0.0f;  // NaN: nowhere to stand
  float alpha = 1.0f;
  if (NearFull > 0.0f) {
    // With NearHidden 2 and NearFull 4, depth 3 gives 0.5. Without a positive span it becomes a
    // hard step, avoiding a division by zero.
    alpha = NearFull > NearHidden ? std::clamp((depth - NearHidden) / (NearFull - NearHidden), 0.0f, 1.0f)
                                  : (depth >= NearFull ? 1.0f : 0.0f);
  }
  if (FarFull > 0.0f) {
    const float far = FarHidden > FarFull ? std::clamp((FarHidden - depth) / (FarHidden - FarFull), 0.0f, 1.0f)
                                          : (depth <= FarFull ? 1.0f : 0.0f);
    alpha = std::min(alpha, far);
  }
  return alpha;
}

const std::vector<RichTextRun>& TextLabel::Runs() const {
  // Editing Text is enough to trigger a new parse, which replaces the contents behind references
  // returned earlier.
  if (!_parsed || _parsedText != Text) {
    _runs = ParseRichText(Text);
    _parsedText = Text;
    _parsed = true;
  }
  return _runs;
}

void TextLabel::OnEnable() { GetWorld().GetSystem<UiSystem>().AddLabel(GetNode()); }

void TextLabel::OnDisable() {
  if (UiSystem* ui = GetWorld().FindSystem<UiSystem>()) ui->RemoveLabel(GetNode());
}

}  // namespace quiver
