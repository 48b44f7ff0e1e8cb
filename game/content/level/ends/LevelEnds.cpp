// The table of level ends' rigs (LevelEndRigs.h): one row an end.
#include "game/content/level/ends/LevelEndRigs.h"

namespace quiver {

const std::array<LevelEndRig, 2> LEVEL_END_RIGS = {{
    {&RigStandardEnd},  // "StandardLevelEnd"
    {&RigBonusEnd},     // "BonusLevelEnd"
}};

}  // namespace quiver
