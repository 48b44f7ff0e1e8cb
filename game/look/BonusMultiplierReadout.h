#pragma once
// BonusMultiplierReadout: during the bonus run, a readout under the top row of the coin multiplier
// the run has reached ("Bonus x5.2"), so the player sees what the platforms are worth. It keeps the
// highest multiplier reached: the run puts the wallet's multiplier back to 1 as it ends, and the
// readout still says what the run was worth. The multiplier is the wallet's, which the platforms
// raise (2.2, 3.6, 5.2, ...). Hidden until the bonus run begins. Only shows.
//
// Steps:
//   Start()    finds the level's bonus end (below the object tagged "Gameplay"); hides the readout
//   Update()   shows the readout while the bonus end runs, with the highest multiplier reached

#include <string>

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class LevelEndBonusWithMultipliers;
class Node;
class TextLabel;

class BonusMultiplierReadout : public Component {
 public:
  // -- set when the scene is built --
  Node* Panel = nullptr;       // shown and hidden as a whole
  TextLabel* Value = nullptr;  // the multiplier, "x5.2"

  // -- steps --
  void Start() override;
  void Update() override;

  [[nodiscard]] float Reached() const { return _reached; }
  // "x5.2" for 5.2: one decimal, as the platforms write it.
  [[nodiscard]] static std::string TextFor(float multiplier);

 private:
  NodeRef _bonusNode;
  float _reached = 1.0f;
};

}  // namespace quiver
