#pragma once
// FrameRateSetter: asks for 60 frames per second, once, for the whole run.
//
// Steps:
//   Start()   sets the World's target frame rate to 60 (the window host paces to it)

#include "engine/scene/Component.h"

namespace quiver {

class FrameRateSetter : public Component {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;
  void Start() override;
};

}  // namespace quiver
