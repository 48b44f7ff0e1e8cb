#include "engine/ui/UiButton.h"

namespace quiver {

void UiButton::HandleClick(const UiPointer& /*pointer*/) { OnClick.Raise(); }

}  // namespace quiver
