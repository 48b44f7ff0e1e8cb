#pragma once
// CrossPromoDisplayer: shows the cross-promotion while a loaded level waits for the player to
// start, from the level load or from the moment advertising is initialised, whichever comes later,
// and takes it away when the run starts. With the remote "IsCrossPromoEnabled" off it never shows
// or hides anything.
//
// It outlives every level, so it takes its handler back from the previous level's OnGameStarted
// (when that level still exists) and from AdsAPI::OnInitialized when it goes.
//
// Steps:
//   Awake()      subscribes to OnLevelLoaded of LevelLoader and to AdsAPI::OnInitialized
//   Update()     hides the cross-promotion if it shows while the run is under way
//   OnDestroy()  unsubscribes from what outlives it

#include <cstdint>

#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class Gameplay;
class LevelLoader;

class CrossPromoDisplayer : public Component {
 public:
  quiver::LevelLoader* LevelLoader = nullptr;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void HandleGameStarted();
  void Show();
  void Hide();

  [[nodiscard]] bool IsCrossPromoVisible() const { return _isCrossPromoVisible; }
  [[nodiscard]] bool IsGameStarted() const { return _isGameStarted; }

 private:
  // The Gameplay of the level last loaded, while its scene is alive.
  [[nodiscard]] Gameplay* CurrentGameplay() const;

  NodeRef _gameplayNode;
  Gameplay* _gameplay = nullptr;
  bool _isCrossPromoVisible = false;
  bool _isGameStarted = false;
  bool _subscribed = false;
};

}  // namespace quiver
