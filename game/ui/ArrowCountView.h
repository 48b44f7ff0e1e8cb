#pragma once
// ArrowCountView: the swarm's arrow count, shown near the swarm during the gate run. It belongs to
// the level scene: it finds the level's Gameplay and ArrowSpawner (on the object tagged "Gameplay")
// when it starts, and lives and dies with them. The count is hidden for the rest of the level when
// the swarm crosses the finish line or runs out of arrows.
//
// Steps:
//   Start()      finds the Gameplay and the ArrowSpawner; with no spawner it stops there (the label
//                keeps what it showed, nothing is subscribed). Otherwise it begins DelayedCatch and
//                subscribes to the count changes, the finish line and the failure
//   OnDestroy()  drops its subscriptions if the level's object is still there (it normally goes
//                with the view; this keeps a view removed on its own from being called)
//
// A count change shows at once; the catch-up 0.25 s after the start shows the count as it then
// stands (also when it has not changed), so a count set before the view started is not missed.

#include <cstdint>

#include "engine/core/NodeRef.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "game/base/GameEnums.h"

namespace quiver {

class ArrowSpawner;
class LevelEvents;
class TextLabel;
class UiImage;

class ArrowCountView : public Component {
 public:
  static constexpr float CATCH_UP_SECONDS = 0.25f;

  // -- set when the scene is built --
  UiImage* Background = nullptr;  // the count's backdrop; hiding its object hides the count display
  TextLabel* Label = nullptr;     // the count, in plain decimal
  // Room on each side of the count inside Background (reference units): a long count widens
  // Background's rectangle from its built width, so every count fits. 0: never widened.
  float PillPadding = 0.0f;
  // A change of the count pops it: the number and its pill swell by up to PopScale and settle back
  // over PopSeconds, so a gate's effect reads at a glance on a phone. 0: no pop.
  float PopScale = 0.0f;
  float PopSeconds = 0.3f;

  // -- steps --
  void Start() override;
  void Update() override;  // the pop
  void OnDestroy() override;

  [[nodiscard]] bool Popping() const { return _popLeft > 0.0f; }

  // -- handlers and operations --
  void HandleArrowCountChanged(int32_t amount);                        // shows amount
  void HandlePassedFinishLine(int32_t count);                          // Disable()
  void HandleLevelFailed(LevelFailReason reason, int32_t arrowCount);  // Disable() when out of arrows
  // Hides the count display (deactivates the Background's object) for the rest of the level.
  void Disable();
  // Waits CATCH_UP_SECONDS of game time, then shows the spawner's count. Start it with StartTask.
  Task DelayedCatch(ArrowSpawner& arrowSpawner);

 private:
  void Show(int32_t amount);
  void ApplyPop(float swell);

  float _builtPillWidth = -1.0f;
  float _restFontSize = -1.0f;  // the label's size between pops
  Vec2 _restPillSize{0.0f};     // the pill's size between pops
  bool _shownOnce = false;
  int32_t _shown = 0;
  float _popLeft = 0.0f;

  NodeRef _gameplayNode;  // where the subscriptions were made
  ArrowSpawner* _arrowSpawner = nullptr;
  LevelEvents* _gameplay = nullptr;
};

}  // namespace quiver
