#pragma once
// MultiTouchDisabler: the game is played with one finger; a second finger must not steer.
//
// Steps:
//   Awake()   switches multi-touch input off, so only the first finger down is reported

#include "engine/scene/Component.h"

namespace quiver {

class MultiTouchDisabler : public Component {
 public:
  void Awake() override;
};

}  // namespace quiver
