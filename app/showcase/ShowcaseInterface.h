#pragma once
// The showcase's interface: a title, and a button in a fade group that fades the hint label in and
// out, so every host shows the canvas, rich text with the inline coin, and taps on a control.

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace quiver::showcase {

// Counts the button's taps (the web page and the tests read it).
class ShowcaseButtonCounter : public Component {
 public:
  int Taps = 0;
};

void BuildShowcaseInterface(World& world, Node& interfaceRoot);

}  // namespace quiver::showcase
