#pragma once
// SettingsPanel: the gear of the main HUD and the panel it opens, with the Sound, Music and
// Vibration switches. What the switches show is what is stored ("Sound", "Music", "Vibration")
// and what is applied (PlayerSettings.h): a switch's new state is stored and applied on the frame
// its change completes.
//
// The gear shows while a level waits for its first press (from each level load to OnGameStarted),
// so the settings never cover a ride. The open panel takes every tap: its backdrop swallows them,
// so nothing beneath it hears one and a tap on it never starts the run; a tap on the backdrop or
// on "Done" closes it. The run's start closes it too.
//
// Scene data (the builder in game/content sets it): LevelLoader, Gear (the gear's node), Group
// (the panel's fade group), the three switches.
//
// Steps:
//   Awake()   reads the stored settings into the switches and applies them; hides the panel
//   Update()  a switch that came to rest in a new state: store and apply

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/ui/PlayerSettings.h"

namespace quiver {

class FadeGroup;
class Gameplay;
class LevelLoader;
class Node;
class ToggleController;

class SettingsPanel : public Component {
 public:
  // -- scene data --
  quiver::LevelLoader* LevelLoader = nullptr;
  Node* Gear = nullptr;
  FadeGroup* Group = nullptr;
  ToggleController* SoundSwitch = nullptr;
  ToggleController* MusicSwitch = nullptr;
  ToggleController* VibrationSwitch = nullptr;

  void Open();
  void Close();
  [[nodiscard]] bool IsOpen() const { return _open; }
  // What the switches stand at (and what was applied last).
  [[nodiscard]] const PlayerSettings& Settings() const { return _settings; }

  // -- steps --
  void Awake() override;
  void Update() override;

 private:
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void HandleGameStarted();
  void SetShown(bool shown);
  [[nodiscard]] PlayerSettings FromSwitches() const;

  PlayerSettings _settings;
  bool _open = false;
};

}  // namespace quiver
