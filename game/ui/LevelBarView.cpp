/*
 * Writes the stored level number into a label once, at start, and passes a tap on to the level
 * loader found by its tag. Each of the two paths logs a warning and returns when the object it
 * needs is absent.
 */
#include "game/ui/LevelBarView.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/base/LevelEvents.h"
#include "game/base/PreferenceKeys.h"
#include "game/base/SceneTags.h"

namespace quiver {

std::string LevelBarView::TextFor(int32_t rawLevel) { return LABEL_PREFIX + std::to_string(rawLevel); }

void LevelBarView::Start() {
  if (!Label) {
    Log::Warning("LevelBarView on node \"", GetNode().Name(),
                 "\": no Label set, so the level number is not shown; set its Label field to the bar's text");
    return;
  }
  const int32_t rawLevel = GetWorld().GetSystem<Preferences>().Store().GetInt(PreferenceKeys::Level, 1);
  Label->SetText(TextFor(rawLevel));
}

void LevelBarView::HandleTapped() {
  // The loader is looked up again on each tap, so no pointer to it is kept here that could outlive
  // its node. A tagged node is not enough: without a LevelRequests component on it the pointer
  // stays null too.
  Node* node = GetWorld().FindWithTag(Tags::LEVEL_LOADER);
  LevelRequests* loader = node ? node->GetComponent<LevelRequests>() : nullptr;
  if (!loader) {
    Log::Warning(
        "LevelBarView: no LevelLoader on an object tagged \"LevelLoader\", so the tap cannot start the "
        "next level; \"Main\" must be loaded with its LevelLoader node");
    return;
  }
  loader->HandleNextTapped();
}

}  // namespace quiver
