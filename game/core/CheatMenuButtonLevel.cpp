/*
 * Holds one level button's scene name and build index, and passes both to the cheat menu when
 * tapped.
 */
#include "game/core/CheatMenuButtonLevel.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "game/core/CheatMenuManager.h"

namespace quiver {

void CheatMenuButtonLevel::Configure(std::string levelName, int32_t levelIndex) {
  // The label must be set before the next line moves levelName away, which leaves its content
  // unspecified.
  if (txtNameLevel) txtNameLevel->SetText(levelName);
  levelToLoad = std::move(levelName);
  levelIndexToLoad = levelIndex;
}

void CheatMenuButtonLevel::ButtonLoadClicked() {
  if (!cheatMenuManager) {
    Log::Error("CheatMenuButtonLevel on '", GetNode().Name(),
               "': no cheatMenuManager set, so the tap cannot change the level (set it on the list's template button)");
    return;
  }
  cheatMenuManager->ChangeLevel(levelToLoad, levelIndexToLoad);
}

}  // namespace quiver
