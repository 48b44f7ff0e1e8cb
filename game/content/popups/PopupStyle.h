#pragma once
// The look the game's popups share: a dimmed backdrop, a dark rounded card in the upper middle,
// big labels, and the controls in the lower half of the screen where a thumb reaches them. All
// lengths are canvas reference units (a 1080 x 1920 portrait screen, origin at its centre).

#include "engine/core/Math.h"

namespace quiver::popup_style {

// -- colours (linear 0..1) --
inline constexpr Vec4 BACKDROP{0.02f, 0.03f, 0.08f, 0.66f};
inline constexpr Vec4 CARD{0.12f, 0.15f, 0.30f, 0.97f};
inline constexpr Vec4 CARD_LOST{0.25f, 0.11f, 0.16f, 0.97f};
inline constexpr Vec4 TITLE{1.0f, 0.86f, 0.30f, 1.0f};  // warm gold
inline constexpr Vec4 TEXT{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 SOFT_TEXT{0.80f, 0.84f, 0.95f, 1.0f};
inline constexpr Vec4 BADGE{0.98f, 0.45f, 0.16f, 1.0f};  // the multiplier's disc
inline constexpr Vec4 LOST_BADGE{0.90f, 0.27f, 0.30f, 1.0f};
inline constexpr Vec4 QUIET_BUTTON{1.0f, 1.0f, 1.0f, 0.16f};

// -- placement --
// The card holds the title, the picture and the main control at its foot.
inline constexpr Vec2 CARD_CENTRE{0.0f, 130.0f};
inline constexpr Vec2 CARD_SIZE{920.0f, 1200.0f};
inline constexpr float TITLE_FROM_CARD_TOP = 120.0f;
inline constexpr float SUBTITLE_FROM_CARD_TOP = 230.0f;
inline constexpr float TITLE_SIZE = 96.0f;
inline constexpr float SUBTITLE_SIZE = 50.0f;
inline constexpr float HINT_SIZE = 42.0f;

// The main control: wide, tall, just below the middle of the screen.
inline constexpr Vec2 MAIN_BUTTON_CENTRE{0.0f, -290.0f};
inline constexpr Vec2 MAIN_BUTTON_SIZE{780.0f, 250.0f};
inline constexpr float MAIN_BUTTON_TEXT = 104.0f;
inline constexpr float MAIN_BUTTON_CAPTION = 46.0f;

// The second control: below the card, lower still, quieter.
inline constexpr Vec2 SECOND_BUTTON_CENTRE{0.0f, -620.0f};
inline constexpr Vec2 SECOND_BUTTON_SIZE{560.0f, 160.0f};
inline constexpr float SECOND_BUTTON_TEXT = 80.0f;

// Flying coins.
inline constexpr int COINS_PER_BURST = 8;
inline constexpr float FLYING_COIN_SIZE = 96.0f;
// Where the coins go when the level gives no target: the top right, where the coin counter sits.
inline constexpr Vec2 DEFAULT_COIN_TARGET{380.0f, 860.0f};

}  // namespace quiver::popup_style
