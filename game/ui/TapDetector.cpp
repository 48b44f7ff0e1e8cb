#include "game/ui/TapDetector.h"

namespace quiver {

void TapDetector::HandlePointerDown(const UiPointer& /*pointer*/) { OnTapped.Raise(); }

}  // namespace quiver
