#pragma once
// InterstatialDisplayer: asks for an interstitial after every won level. Where it comes depends on
// the remote "ShowInterstitialsBeforeLevelEndPopup": before (one second of real time after the win,
// while the won popup shows; a slowed or paused game does not delay it) or after the popup (the
// moment the player leaves it for the next level). A failed level asks for none. AdsAPI decides
// whether one actually shows.
//
// Steps:
//   Awake()   subscribes to OnLevelLoaded of LevelLoader (set when "Main" is built)

#include <cstdint>

#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class InterstatialDisplayer : public Component {
 public:
  static constexpr float DELAY_AFTER_WIN_SECONDS = 1.0f;  // real time

  quiver::LevelLoader* LevelLoader = nullptr;

  void Awake() override;

  // Subscribes the interstitial request to the level's win or next-level event.
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
};

}  // namespace quiver
