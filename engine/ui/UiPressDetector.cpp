/*
 * Passes a press handed over by the UiSystem to OnPressed's subscribers.
 */
#include "engine/ui/UiPressDetector.h"

namespace quiver {

void UiPressDetector::HandlePointerDown(const UiPointer& /*pointer*/) { OnPressed.Raise(); }

}  // namespace quiver
