#pragma once
// Door: a gate across the track. It carries one operation and its operand, shows them as a label
// ("x2", "-5", "÷3") on red glass for the reducing operations and blue glass for the growing
// ones, and reports every shape that enters its trigger volume. The arithmetic, and the rule that
// one crossing counts once, belong to the spawner (ArrowSpawner), which listens to OnDoorHit.
//
// Level data (set by the level builder before the gate wakes): Bonus, Amount, Label, Red, Blue,
// Glass. The gate's node carries the trigger volume (a BoxCollider with IsTrigger); the gate's
// parent is placed on the track by a SplinePositioner, whose percent is the gate's track position.
//
// Steps:
//   Awake()           applies the look (label text, glass) and, with the remote switch
//                     "AreAllGatesBlue" on, turns the glass blue whatever the operation
//   OnTriggerEnter()  raises OnDoorHit(this, Bonus, Amount) for whatever entered

#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/base/GameEnums.h"

namespace quiver {

class TextLabel;

class Door : public Component {
 public:
  Door();

  // -- level data --
  PassThroughBonus Bonus = PassThroughBonus::add;
  int32_t Amount = 0;
  TextLabel* Label = nullptr;
  Material Red;
  Material Blue;
  MeshRenderer* Glass = nullptr;

  // -- events --
  Event<Door&, PassThroughBonus, int32_t> OnDoorHit;

  // -- steps --
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  // Writes the label ("{sign}{amount}") and picks the glass for the operation. Run at wake; an
  // authoring tool may run it too.
  void ApplyLook();

 private:
  // "+", "-", "x" or "÷". An operation outside the four logs an error naming "bonus" and gives
  // an empty sign (the label then shows the bare operand).
  [[nodiscard]] static std::string_view GetSign(PassThroughBonus bonus);
};

}  // namespace quiver
