#pragma once
// EnemyHitPoints: a number over an enemy saying how many arrows it takes (its hit points), so the
// player can judge whether the swarm is big enough. A world label above the enemy's trigger box;
// it goes once the swarm has struck the enemy (the strike settles it whole, so nothing is left
// to count). Only shows: nothing reads it.
//
// Steps:
//   Start()    makes the label as a child of the enemy's node, over its trigger box and its body
//   Update()   shows the hit points (taken by EnemyHealth at its own Start) until the strike

#include "engine/scene/Component.h"

namespace quiver {

class EnemyHealth;
class TextLabel;

class EnemyHitPoints : public Component {
 public:
  static constexpr float LABEL_SIZE = 0.6f;        // metres, one line
  static constexpr float ABOVE_THE_BOX = 0.55f;    // metres over the trigger box's top
  static constexpr float MIN_SCREEN_SIZE = 40.0f;  // reference units: still reads on a far enemy

  void Start() override;
  void Update() override;

  [[nodiscard]] const TextLabel* Label() const { return _label; }

 private:
  EnemyHealth* _health = nullptr;
  TextLabel* _label = nullptr;
  int _shown = 0;          // the hit points the label says, once _written
  bool _written = false;
};

}  // namespace quiver
