#pragma once
// The swing of the hints' finger: from where it stands out to +320, across to -320 and back to its
// resting 0 (interface units along its local x), linear, then again without end. The two hints
// differ only in pace: the first leg takes a quarter of a pass, the second half, the third a quarter.

#include "engine/tween/Sequence.h"

namespace quiver {

class Node;

inline constexpr float FINGER_SWING = 320.0f;  // how far the finger swings to each side

// Starts the endless loop on the finger node (which owns it: it dies with the finger).
Sequence StartFingerLoop(Node& finger, float passSeconds);

}  // namespace quiver
