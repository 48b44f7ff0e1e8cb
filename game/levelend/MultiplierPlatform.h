#pragma once
// MultiplierPlatform: one multiplier pad of the bonus track. The first shape to enter its trigger
// volume raises OnHit, the first to leave it raises OnExit; each once per level, whatever number
// of arrows rides over it. Its label (the multiplier it shows) is level data.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace quiver {

class MultiplierPlatform : public Component {
 public:
  MultiplierPlatform();

  Event<> OnHit;
  Event<> OnExit;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  [[nodiscard]] bool IsHit() const { return _isHit; }
  [[nodiscard]] bool IsExited() const { return _isExited; }

 private:
  bool _isHit = false;
  bool _isExited = false;
};

}  // namespace quiver
