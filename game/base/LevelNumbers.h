#pragma once
// Level arithmetic shared by the level loader and the follow-camera rule.
//
// The raw level is the player's ever-growing progress counter; the current level is the authored
// scene actually played. After the last authored level, play loops back to the restart level R:
// raw levels above MAX_LEVELS cycle through R to MAX_LEVELS.

#include <cstdint>

namespace quiver {

// The raw level folded onto an authored scene with restart level R (1 to MAX_LEVELS): raw levels up
// to MAX_LEVELS stay as they are, higher ones become R + ((raw - R) mod (MAX_LEVELS - R + 1)).
// Constant time; the same result as stepping back one loop length at a time.
[[nodiscard]] int32_t FoldLevel(int32_t rawLevel, int32_t restartFromLevel);

// A remote restart level brought into 1 to MAX_LEVELS: a value outside would name a scene that does
// not exist (below 1) or make the fold loop stand still or run away (above MAX_LEVELS). A value out
// of range is logged as a warning once, and again only after the remote value has changed.
[[nodiscard]] int32_t ClampRestartFromLevel(int32_t restartFromLevel);

// The stored progress counter as a raw level: 1 to the top of the range. A stored value of 0 or
// less (a damaged or hand-edited store) would name no level scene, so it reads as 1; it is logged as
// a warning once, and again only after the stored value has changed.
[[nodiscard]] int32_t RawLevelFromStored(int32_t storedLevel);

// rawLevel + 1, staying at the top of the 32-bit range instead of wrapping.
[[nodiscard]] int32_t NextRawLevel(int32_t rawLevel);

}  // namespace quiver
