// The table of level ends (LevelEnds.h): one row an end.
#include "game/content/level/ends/LevelEnds.h"

#include "game/content/level/ends/BonusEnd.h"
#include "game/content/level/ends/StandardEnd.h"

namespace quiver {

const std::array<LevelEnd, 2> LEVEL_ENDS = {{
    {&ReadStandardEnd, &CheckStandardEnd, &RigStandardEnd},  // "StandardLevelEnd"
    {&ReadBonusEnd, &CheckBonusEnd, &RigBonusEnd},           // "BonusLevelEnd"
}};

}  // namespace quiver
