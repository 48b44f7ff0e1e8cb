#pragma once
// Builds the upgrade panel into "Main": its own canvas over the level's interface, and on it two
// big buttons side by side in the lower part of the screen, "Arrow" on the left and "Income" on the
// right, each with its title, "Level N" and the price with an inline coin (or "FREE" for a video).
//
//   UpgradePanel/Panel                   IdleIncrementView (inactive until the first render)
//     ArrowButton, IncomeButton          IdleIncrementUpgradeButton + UiButton + background picture
//
// The buttons stay below the middle of the screen, where a press starts the run, and above the
// finger hint and the banner strip. Only the buttons take taps; a press anywhere else goes to the
// run, which starts and hides the panel.
//
//   IdleIncrementView& view = BuildUpgradePanel(scene);

#include "engine/core/Math.h"

namespace quiver {

class IdleIncrementView;
class Scene;

namespace upgrade_panel {

// Canvas reference units (1080 x 1920 portrait), from the screen's bottom centre, the way the
// finger hint is placed: the buttons start just above it, so they also clear the banner strip with
// a phone's home bar below it, and end below the middle of the screen. The gap between them leaves
// the swarm and its count in view while the panel is up.
inline constexpr Vec2 BUTTON_SIZE{380.0f, 340.0f};
inline constexpr float BUTTON_GAP = 250.0f;     // between the two buttons, over the swarm
inline constexpr float BUTTON_BOTTOM = 460.0f;  // above the finger hint (which ends at 430)
inline constexpr float TITLE_SIZE = 74.0f;
inline constexpr float LEVEL_SIZE = 50.0f;
inline constexpr float PRICE_SIZE = 68.0f;
// Over the level's interface (0), under the coin balance of "Main" (50).
inline constexpr int SORT_ORDER = 20;

}  // namespace upgrade_panel

// Builds the canvas and the panel; the panel waits hidden for the upgrade logic's first render.
IdleIncrementView& BuildUpgradePanel(Scene& scene);

}  // namespace quiver
