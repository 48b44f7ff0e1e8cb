#pragma once
// FailReasonTitle: writes why the level was lost into the lose popup's title ("Out of arrows",
// "Missed the boss"). The level's Gameplay raises OnLevelFailed just before it renders the lose
// popup, so the title is right by the time the popup fades in.
//
// Put it on a node that is active from the level's start (the lose popup itself stays inactive
// until it is shown). Its partner is found at the set-up step: the Gameplay field if the scene set
// it, else the Gameplay on the node tagged "Gameplay". The subscription ends with the level scene.

#include <string_view>

#include "engine/scene/Component.h"
#include "game/base/GameEnums.h"
#include "game/base/LevelEvents.h"

namespace quiver {

class TextLabel;

class FailReasonTitle : public Component {
 public:
  static constexpr std::string_view DEFAULT_TEXT = "Level failed";

  TextLabel* Title = nullptr;
  LevelEvents* Flow = nullptr;  // the level's Gameplay

  [[nodiscard]] static std::string_view TextFor(LevelFailReason reason);

  void HandleLevelFailed(LevelFailReason reason, int32_t arrowCount);

  // -- steps --
  void Start() override;  // finds the Gameplay and listens to its failures
};

}  // namespace quiver
