#pragma once
// FinishLine: the trigger volume at the end of the gate track. The first shape to enter it raises
// OnFinishLinePassed, once per level; every later entry is ignored.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace quiver {

class FinishLine : public Component {
 public:
  FinishLine();

  Event<> OnFinishLinePassed;
  bool alreadyHit = false;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace quiver
