#pragma once
// Builds the settings: a gear below the coin balance and the panel it opens, on a canvas of
// "Main" over the main HUD (below the cheat menu and the ad overlays).
//
//   SettingsPanel& settings = BuildSettingsPanel(scene, loader);
//
//   Settings (canvas)
//     SafeArea/Gear         a round button drawn from discs and bars, opens the panel
//     Panel (fade group)    hidden until opened
//       Backdrop            dims the game and takes every tap beneath the card (closes the panel)
//       Card                "Settings", the three rows, "Done"
//         SoundRow/Switch, MusicRow/Switch, VibrationRow/Switch   ToggleController + knob

namespace quiver {

class LevelLoader;
class Scene;
class SettingsPanel;

inline constexpr int SETTINGS_SORT_ORDER = 60;  // over the coin balance (50)

SettingsPanel& BuildSettingsPanel(Scene& scene, LevelLoader& loader);

}  // namespace quiver
