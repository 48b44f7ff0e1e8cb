/*
 * Walks a loaded level's scene and attaches the view components that its enemies and bonus nodes
 * lack. Awake hooks the loader's event, and the handler passes the gameplay object on to the
 * static Decorate, which keeps no state between calls. Each AddComponent is preceded by a check
 * for the same component, so a repeated run does not stack duplicates.
 */
#include "game/look/LevelDecorations.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/run/Enemy.h"
#include "game/look/BonusCameraFraming.h"
#include "game/ui/EnemyHitFeedback.h"
#include "game/ui/EnemyHitPoints.h"

namespace quiver {

void LevelDecorations::Awake() {
  if (!LevelLoader) {
    Log::Warning(
        "LevelDecorations on node \"", GetNode().Name(),
        "\": no LevelLoader set, so enemies show no hit points; set its LevelLoader field when building \"Main\"");
    return;
  }
  LevelLoader->OnLevelLoaded.Subscribe(this, &LevelDecorations::HandleLevelLoaded);
}

void LevelDecorations::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) { Decorate(gameplay); }

void LevelDecorations::Decorate(Gameplay& gameplay) {
  Scene* scene = gameplay.GetNode().GetScene();
  if (!scene) return;
  // The search starts at the scene root, not at the gameplay node, so an enemy need not sit below
  // "Gameplay" to be found.
  for (Enemy* enemy : scene->Root().GetComponentsInChildren<Enemy>(true)) {
    Node& node = enemy->GetNode();
    if (!node.GetComponent<EnemyHitPoints>()) node.AddComponent<EnemyHitPoints>();
    if (!node.GetComponent<EnemyHitFeedback>()) node.AddComponent<EnemyHitFeedback>();
  }
  for (LevelEndBonusWithMultipliers* bonus :
       scene->Root().GetComponentsInChildren<LevelEndBonusWithMultipliers>(true)) {
    // High over a platform, its number stood in front of the enemies beyond it on the screen.
    for (const MultiplierPlatform* platform : bonus->Platforms) {
      // A null platform slot and a platform without a "Label" node both end up as a null label
      // here and are skipped.
      if (Node* label = platform ? platform->GetNode().Find("Label") : nullptr) {
        label->SetLocalPosition({0.0f, PAD_LABEL_HEIGHT, 0.0f});
      }
    }
    if (!bonus->GetNode().GetComponent<BonusCameraFraming>()) bonus->GetNode().AddComponent<BonusCameraFraming>();
  }
}

}  // namespace quiver
