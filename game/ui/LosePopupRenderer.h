#pragma once
// LosePopupRenderer: the popup of a failed level. It is the shared popup behaviour and nothing
// more: the level flow shows it with Render(onClosed = ask for a restart), and its one control is
// bound to Hide when the scene is built, so the player's tap fades it out and then restarts.
// Hide leaves the popup dead to taps at once, so a second tap never asks twice.

#include "game/ui/SimplePopupRenderer.h"

namespace quiver {

class LosePopupRenderer : public SimplePopupRenderer {};

}  // namespace quiver
