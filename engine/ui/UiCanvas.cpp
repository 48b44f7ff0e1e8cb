/*
 * Works out one pixels-per-unit scale for a canvas, and keeps its node listed with the UiSystem
 * from waking to destruction.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace quiver {

float CanvasScaleFor(Vec2 screenPixels, Vec2 referenceSize, ScreenMatch match) {
  if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
  const float byWidth = std::max(screenPixels.x, 0.0f) / referenceSize.x;
  const float byHeight = std::max(screenPixels.y, 0.0f) / referenceSize.y;
  switch (match) {
    case ScreenMatch::Width:
      return byWidth;
    case ScreenMatch::Height:
      return byHeight;
    case ScreenMatch::Expand:
      break;
  }
  // With the default reference, 1080 x 2400 pixels give 1.0 and 1.25, so 1.0 is taken.
  return std::min(byWidth, byHeight);
}

void UiCanvas::Awake() { GetWorld().GetSystem<UiSystem>().AddCanvas(GetNode()); }

void UiCanvas::OnDestroy() {
  // The system may already be gone during the World's teardown.
  if (UiSystem* ui = GetWorld().FindSystem<UiSystem>()) ui->RemoveCanvas(GetNode());
}

}  // namespace quiver
