/*
 * Switches off the listed enemies of each loaded level, but only if the remote flag was off when
 * Awake ran; otherwise nothing is subscribed and the other methods have no work.
 */
#include "game/core/RoadKill.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/run/Enemy.h"
#include "game/run/GatesNavigator.h"
#include "game/services/RemoteConfigAPI.h"
#include "game/base/SceneTags.h"

namespace quiver {

void RoadKill::Awake() {
  if (RemoteConfigAPI::Store().GetBool(RoadKillKey, true)) return;

  if (!LevelLoader) {
    if (Node* node = GetWorld().FindWithTag(Tags::LEVEL_LOADER))
      LevelLoader = node->GetComponent<quiver::LevelLoader>();
  }
  if (!LevelLoader) {
    Log::Error("RoadKill: \"RoadKill\" is off but there is no LevelLoader to follow; mid-track enemies stay");
    return;
  }
  // Kept beside the raw pointer so that OnDestroy can find out whether the loader's node still
  // exists before it touches LevelLoader.
  _loaderNode = LevelLoader->GetNode().Ref();
  _subscription = LevelLoader->OnLevelLoaded.Subscribe(
      [this](int32_t rawLevel, Gameplay& gameplay) { HandleLevelLoaded(rawLevel, gameplay); });
}

void RoadKill::OnDestroy() {
  // Zero means Awake never subscribed, because the switch was on or no loader was found.
  if (_subscription == 0) return;
  Node* node = GetWorld().Resolve(_loaderNode);
  if (node && !node->IsDestroying()) LevelLoader->OnLevelLoaded.Unsubscribe(_subscription);
  _subscription = 0;
}

void RoadKill::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) {
  auto* navigator = gameplay.GetNode().GetComponentInChildren<GatesNavigator>(false);
  if (!navigator) return;
  for (Enemy* enemy : navigator->AllEnemies()) enemy->GetNode().SetActive(false);
}

}  // namespace quiver
