/*
 * Attaches the hit-point number and the hit feedback to enemies once their level is loaded. Awake
 * hooks the loader's event, and its handler passes the level on to the static Decorate, which
 * keeps no state of its own.
 */
#include "game/ui/EnemyDecorations.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/run/Enemy.h"
#include "game/ui/EnemyHitFeedback.h"
#include "game/ui/EnemyHitPoints.h"

namespace quiver {

void EnemyDecorations::Awake() {
  if (!LevelLoader) {
    Log::Warning("EnemyDecorations on node \"", GetNode().Name(),
                 "\": no LevelLoader set, so enemies show no hit points; set its LevelLoader field when building \"Main\"");
    return;
  }
  LevelLoader->OnLevelLoaded.Subscribe(this, &EnemyDecorations::HandleLevelLoaded);
}

void EnemyDecorations::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) { Decorate(gameplay); }

void EnemyDecorations::Decorate(Gameplay& gameplay) {
  Scene* scene = gameplay.GetNode().GetScene();
  if (!scene) return;
  for (Enemy* enemy : scene->Root().GetComponentsInChildren<Enemy>(true)) {
    Node& node = enemy->GetNode();
    // Each component is looked for separately, so decorating a scene twice adds no duplicates.
    if (!node.GetComponent<EnemyHitPoints>()) node.AddComponent<EnemyHitPoints>();
    if (!node.GetComponent<EnemyHitFeedback>()) node.AddComponent<EnemyHitFeedback>();
  }
}

}  // namespace quiver
