#include "game/core/InterstatialDisplayer.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/services/AdsAPI.h"
#include "game/services/RemoteConfigAPI.h"

namespace quiver {

void InterstatialDisplayer::Awake() {
  if (!LevelLoader) {
    Log::Warning(
        "InterstatialDisplayer: no LevelLoader set; set it when building \"Main\" or no interstitial will show");
    return;
  }
  LevelLoader->OnLevelLoaded.Subscribe(this, &InterstatialDisplayer::HandleLevelLoaded);
}

void InterstatialDisplayer::HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay) {
  if (RemoteConfigAPI::SHOW_INTERSTITIALS_BEFORE_LEVEL_END_POPUP()) {
    // The delayed call belongs to this node of "Main", so it still runs when it falls after the
    // level scene has gone.
    const NodeRef owner = GetNode().Ref();
    World* world = &GetWorld();
    gameplay.OnLevelFinished.Subscribe([world, owner, rawLevel] {
      world->GetSystem<TweenSystem>()
          .StartDelayedCall(owner, DELAY_AFTER_WIN_SECONDS, [rawLevel] { AdsAPI::ShowInterstitial(rawLevel); })
          .SetRealTime();
    });
  } else {
    gameplay.OnNextLevelRequested.Subscribe([rawLevel] { AdsAPI::ShowInterstitial(rawLevel); });
  }
}

}  // namespace quiver
