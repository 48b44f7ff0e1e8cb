#pragma once
// The heads-up display's layout on a portrait phone, in canvas reference units (1080 x 1920; see
// UiCanvas). Everything sits inside the safe area the host reports (clear of the notch and the
// home bar) and, at the bottom, above the strip the banner advertisement covers for the whole run.
//
//   +-------------------------------------+  safe area top
//   |          [ Level 12 ]   [(c) 1234 ] |  top bar row: level bar centred, coins at the right
//   |                                     |
//   |              [ 57 ]                 |  arrow count, following the swarm
//   |               >>>                   |
//   |                                     |
//   |=====================================|  banner strip (kept clear)
//   +-------------------------------------+  safe area bottom
//
// Sizes are chosen for arm's length: the numbers are 6 to 7 % of the screen's width tall (some
// 4 to 5 mm on a phone), bold, white on a dark translucent pill so they read over a bright track.

#include "engine/core/Math.h"

namespace quiver::hud {

// A standard phone banner is 50 points tall on a screen some 360 to 430 points wide: up to 150
// reference units, plus a little air.
inline constexpr float BANNER_STRIP_HEIGHT = 170.0f;
inline constexpr float EDGE_MARGIN = 36.0f;                                       // from the safe area's edges
inline constexpr float TOP_BAR_HEIGHT = 116.0f;                                   // the pills of the top row
inline constexpr float TOP_BAR_CLEARANCE = EDGE_MARGIN + TOP_BAR_HEIGHT + 24.0f;  // below the top row

inline constexpr float LEVEL_FONT_SIZE = 60.0f;  // "Level 123" fits the bar
inline constexpr float COINS_FONT_SIZE = 64.0f;  // five digits fit beside the icon at this size;
                                                 // longer balances are set smaller (NumberFit)
inline constexpr float COUNT_FONT_SIZE = 78.0f;  // the arrow count

// The top row: the centred level bar and the right-hand coin counter leave air between them on the
// narrowest (9:16 and taller) screens.
inline constexpr Vec2 LEVEL_BAR_SIZE{330.0f, TOP_BAR_HEIGHT};
inline constexpr Vec2 COIN_COUNTER_SIZE{330.0f, TOP_BAR_HEIGHT};
inline constexpr float COIN_ICON_SIZE = 84.0f;
inline constexpr Vec2 ARROW_COUNT_SIZE{210.0f, 108.0f};  // widens for counts past four digits
inline constexpr float ARROW_COUNT_PADDING = 28.0f;      // beside a widened count
inline constexpr float ARROW_COUNT_POP = 0.4f;           // a changed count swells by this much
inline constexpr float COINS_TEXT_RIGHT_INSET = 24.0f;

// Above the swarm: a little over the arrows in the world, then a little more on screen.
inline constexpr Vec3 ARROW_COUNT_WORLD_OFFSET{0.0f, 1.8f, 0.0f};
inline constexpr Vec2 ARROW_COUNT_SCREEN_OFFSET{0.0f, 80.0f};

// The level's progress: a thin bar just under the level bar, within the top row's clearance.
inline constexpr Vec2 PROGRESS_BAR_SIZE{270.0f, 12.0f};
inline constexpr float PROGRESS_BAR_GAP = 8.0f;                       // below the level bar
inline constexpr Vec4 PROGRESS_FILL_COLOR{1.0f, 0.80f, 0.22f, 1.0f};  // the coins' amber

// The bonus run's readout of the multiplier reached: under the top row, where the count was.
inline constexpr Vec2 BONUS_READOUT_SIZE{400.0f, 170.0f};
inline constexpr float BONUS_CAPTION_SIZE = 44.0f;
inline constexpr float BONUS_VALUE_SIZE = 92.0f;

inline constexpr Vec4 PILL_COLOR{0.05f, 0.07f, 0.16f, 0.55f};  // dark navy, translucent
inline constexpr Vec4 TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

// Canvas order: the level's interface (HUD, popups) at 0 and up; the coin balance from "Main" above
// them, so it stays readable while a popup pays coins in.
inline constexpr int LEVEL_HUD_SORT_ORDER = 0;
inline constexpr int MAIN_HUD_SORT_ORDER = 50;

}  // namespace quiver::hud
