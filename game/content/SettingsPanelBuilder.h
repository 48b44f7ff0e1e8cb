#pragma once
// Builds the settings: a gear below the coin balance, on a canvas of "Main" just over the main HUD
// (so an ad that covers the screen covers the gear too), and the panel it opens, on a canvas over
// everything else: the gear shows only while a level waits for its first press, when the
// cross-promotion tile of the ad overlay may be up, and the open panel dims it and takes its taps.
//
//   SettingsPanel& settings = BuildSettingsPanel(scene, loader);
//
//   SettingsGear (canvas)
//     SafeArea/Gear         a round button drawn from discs and bars, opens the panel
//   Settings (canvas, SettingsPanel)
//     Panel (fade group)    hidden until opened
//       Backdrop            dims the game and takes every tap beneath the card (closes the panel)
//       Card                "Settings", the three rows, "Done"
//         SoundRow/Switch, MusicRow/Switch, VibrationRow/Switch   ToggleController + knob

namespace quiver {

class LevelLoader;
class Scene;
class SettingsPanel;

inline constexpr int SETTINGS_GEAR_SORT_ORDER = 60;  // over the coin balance (50), under the ads
inline constexpr int SETTINGS_SORT_ORDER = 1100;     // over the ad overlays (1000) and the cheat menu (900)

SettingsPanel& BuildSettingsPanel(Scene& scene, LevelLoader& loader);

}  // namespace quiver
