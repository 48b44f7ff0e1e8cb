/*
 * Requests the rating prompt through two chained subscriptions: Awake listens to the level loader,
 * and a loaded level with the configured raw number gets a second handler on its next-level event,
 * which calls the rating service.
 */
#include "game/core/RateUsPopupDisplayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/RemoteConfigKeys.h"
#include "sdk/Services.h"

namespace quiver {

int32_t RateUsPopupDisplayer::RateUsAfterFinishingLevel() {
  return RemoteConfigAPI::Store().GetInt(RemoteKeys::RATE_US_AFTER_FINISHING_LEVEL,
                                         RemoteKeys::RATE_US_AFTER_FINISHING_LEVEL_DEFAULT);
}

void RateUsPopupDisplayer::Awake() {
  if (!LevelLoader) {
    Log::Warning("RateUsPopupDisplayer on node \"", GetNode().Name(),
                 "\": no LevelLoader set, so the rating prompt is never requested; set its LevelLoader "
                 "field to the level loader of \"Main\" when building the scene");
    return;
  }
  LevelLoader->OnLevelLoaded.Subscribe(this, &RateUsPopupDisplayer::HandleLevelLoaded);
}

void RateUsPopupDisplayer::HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay) {
  // An exact match, not a threshold: with the setting at 3, level 3 subscribes while 2 and 4 do
  // not. A setting that changes during a level counts from the next load.
  if (rawLevel != RateUsAfterFinishingLevel()) return;
  // Ends with the level scene, like every subscription from "Main" to a level's Gameplay.
  gameplay.OnNextLevelRequested.Subscribe(this, &RateUsPopupDisplayer::HandleNextLevelRequested);
}

void RateUsPopupDisplayer::HandleNextLevelRequested() { GetWorld().GetSystem<sdk::Services>().Rating().Show(); }

}  // namespace quiver
