#pragma once
// SafeAreaFitter: on a node below a canvas, the node fills the screen's safe area (the screen less
// the notch and the home bar, as the host reports them to UiSystem::SetSafeArea) whatever its own
// anchors say. Put the heads-up display under one so nothing hides under the notch.

#include "engine/scene/Component.h"

namespace quiver {

class SafeAreaFitter : public Component {};

}  // namespace quiver
