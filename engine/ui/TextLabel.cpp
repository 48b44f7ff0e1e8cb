#include "engine/ui/TextLabel.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace quiver {

const std::vector<RichTextRun>& TextLabel::Runs() const {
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
