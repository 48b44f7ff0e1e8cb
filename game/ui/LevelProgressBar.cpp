/*
 * Turns a distance that shrinks during the run into the width of a fill. Start keeps a reference
 * to the tagged node, Update resolves it again each frame and measures, and Show records the
 * progress and sizes the fill.
 */
#include "game/ui/LevelProgressBar.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"

namespace quiver {

void LevelProgressBar::Start() {
  if (Node* node = GetWorld().FindWithTag("Gameplay")) _gameplayNode = node->Ref();
  Show(0.0f);
}

void LevelProgressBar::Update() {
  const Node* root = GetWorld().Resolve(_gameplayNode);
  const GatesNavigator* navigator = root ? root->GetComponentInChildren<GatesNavigator>(true) : nullptr;
  if (!navigator || !navigator->arrowHolder || !navigator->FinishLine) return;
  if (navigator->IsLevelFinishPassed()) {
    Show(1.0f);
    return;
  }
  const float distance =
      glm::length(navigator->FinishLine->GetNode().Position() - navigator->arrowHolder->GetNode().Position());
  // A negative value means not measured yet, so the first frame with both ends present sets the
  // baseline.
  if (_startDistance < 0.0f) _startDistance = distance;
  if (_startDistance <= 0.0f) return;
  // With a baseline of 200 and 50 left this gives 0.75; if a bend raises the distance to 60, the
  // 0.7 loses to the kept 0.75.
  Show(std::max(_progress, std::clamp(1.0f - distance / _startDistance, 0.0f, 1.0f)));
}

void LevelProgressBar::Show(float progress) {
  _progress = progress;
  if (Fill) Fill->SizeDelta.x = FullWidth * progress;
}

}  // namespace quiver
