// StandardLevelEndPlatform carries no behaviour; this file keeps one source per component.
#include "game/levelend/StandardLevelEndPlatform.h"
