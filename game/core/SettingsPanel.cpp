/*
 * Keeps three things in step: the stored settings, the switches and _settings, the copy last
 * applied. Awake fills the switches from storage; from then on Update polls them and stores and
 * applies a difference. Level events control only the gear and close the panel when a run starts.
 */
#include "game/core/SettingsPanel.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/ui/ToggleController.h"

namespace quiver {

void SettingsPanel::Awake() {
  _settings = ReadPlayerSettings(GetWorld().GetSystem<Preferences>().Store());
  // The switches are set from _settings before the first Update, so that Update sees no difference
  // and stores nothing until a switch really changes.
  if (SoundSwitch) SoundSwitch->isOn = _settings.Sound;
  if (MusicSwitch) MusicSwitch->isOn = _settings.Music;
  if (VibrationSwitch) VibrationSwitch->isOn = _settings.Vibration;
  ApplyPlayerSettings(GetWorld(), _settings);
  if (LevelLoader) LevelLoader->OnLevelLoaded.Subscribe(this, &SettingsPanel::HandleLevelLoaded);
  Close();
}

void SettingsPanel::SetShown(bool shown) {
  if (!Group) return;
  Group->Alpha = shown ? 1.0f : 0.0f;
  Group->Interactable = shown;
  Group->BlocksRaycasts = shown;
}

void SettingsPanel::Open() {
  if (_open) return;
  _open = true;
  SetShown(true);
  Log::Info("Settings opened");
}

void SettingsPanel::Close() {
  const bool wasOpen = _open;
  _open = false;
  // Runs even when the panel is already closed: Awake relies on this to hide the group while _open
  // is still false, without logging a close.
  SetShown(false);
  if (wasOpen) Log::Info("Settings closed");
}

PlayerSettings SettingsPanel::FromSwitches() const {
  // Starts from the last applied settings, so a switch that is not set keeps its value and never
  // counts as a change.
  PlayerSettings s = _settings;
  if (SoundSwitch) s.Sound = SoundSwitch->isOn;
  if (MusicSwitch) s.Music = MusicSwitch->isOn;
  if (VibrationSwitch) s.Vibration = VibrationSwitch->isOn;
  return s;
}

void SettingsPanel::Update() {
  const PlayerSettings now = FromSwitches();
  if (now == _settings) return;
  StorePlayerSettings(GetWorld().GetSystem<Preferences>().Store(), now, _settings);
  _settings = now;
  ApplyPlayerSettings(GetWorld(), _settings);
  Log::Info("Settings: sound ", _settings.Sound ? "on" : "off", ", music ", _settings.Music ? "on" : "off",
            ", vibration ", _settings.Vibration ? "on" : "off");
}

// The subscription ends with the level scene, like every one from "Main" to a level's Gameplay.
void SettingsPanel::HandleLevelLoaded(int32_t /*rawLevel*/, Gameplay& gameplay) {
  if (Gear) Gear->SetActive(true);
  gameplay.OnGameStarted.Subscribe(this, &SettingsPanel::HandleGameStarted);
}

void SettingsPanel::HandleGameStarted() {
  Close();
  if (Gear) Gear->SetActive(false);
}

}  // namespace quiver
