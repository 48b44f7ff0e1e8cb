/*
 * Matches the lose popup's title to the way the level was lost. Start settles on one LevelEvents
 * source and subscribes to it; each failure then goes through TextFor to the label.
 */
#include "game/ui/FailReasonTitle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/base/SceneTags.h"

namespace quiver {

std::string_view FailReasonTitle::TextFor(LevelFailReason reason) {
  switch (reason) {
    case LevelFailReason::out_of_arrows:
      return "Out of arrows";
    case LevelFailReason::missed_boss:
      return "Missed the boss";
  }
  // A reason without a case above gets the neutral title.
  return DEFAULT_TEXT;
}

void FailReasonTitle::Start() {
  if (!Flow) {
    if (Node* node = GetWorld().FindWithTag(Tags::GAMEPLAY)) Flow = node->GetComponent<LevelEvents>();
  }
  if (!Flow) {
    Log::Warning("FailReasonTitle on node \"", GetNode().Name(),
                 "\": no Gameplay (none set, none on a node tagged \"Gameplay\"), so the lose popup keeps the title \"",
                 Title ? Title->Text : std::string(DEFAULT_TEXT), "\"; set its Flow field");
    return;
  }
  Flow->OnLevelFailed.Subscribe(this, &FailReasonTitle::HandleLevelFailed);
}

void FailReasonTitle::HandleLevelFailed(LevelFailReason reason, int32_t /*arrowCount*/) {
  // Title is checked at each failure, so it may still be set after Start.
  if (Title) Title->SetText(std::string(TextFor(reason)));
}

}  // namespace quiver
