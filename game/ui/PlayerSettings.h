#pragma once
// PlayerSettings: the three switches of the settings panel, as stored and as applied.
//
//   PlayerSettings settings = ReadPlayerSettings(prefs);   // "Sound", "Music", "Vibration"; on when absent
//   ApplyPlayerSettings(world, settings);                  // the mixer's buses and the haptics facade
//
// Vibration off: HapticAPI plays nothing; on: exactly as before. Sound off: no effects; Music off:
// the loop is silent (it keeps its place, so it comes back mid-song).

namespace quiver {

class PreferenceStore;
class World;

struct PlayerSettings {
  bool Sound = true;
  bool Music = true;
  bool Vibration = true;

  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

[[nodiscard]] PlayerSettings ReadPlayerSettings(const PreferenceStore& prefs);
// Writes only the keys whose value changed from `before` (the desktop store rewrites its file on
// every change).
void StorePlayerSettings(PreferenceStore& prefs, const PlayerSettings& settings, const PlayerSettings& before);
void ApplyPlayerSettings(World& world, const PlayerSettings& settings);

}  // namespace quiver
