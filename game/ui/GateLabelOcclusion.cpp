/*
 * Fades out a gate's label while a nearer gate's box covers it on screen, and fades it back in
 * afterwards. Each late update first gathers the boxes of the doors with their depths, then tests
 * the labels against them, since a label may be covered by a door later in the list. The label's
 * alpha carries the fade from frame to frame, and IsHidden reads it.
 */
#include "game/ui/GateLabelOcclusion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/run/Door.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/ScreenBox.h"

namespace quiver {

bool GateLabelOcclusion::IsHidden(const Door& door) { return door.Label && door.Label->Color.a < 0.5f; }

void GateLabelOcclusion::LateUpdate() {
  const CameraBrain* brain = GetWorld().FindObjectOfType<CameraBrain>();
  if (!brain) return;
  const CameraState& camera = brain->State();
  const Vec2 screen = GetWorld().GetSystem<UiSystem>().ScreenSize();
  const std::vector<Door*> doors = GetWorld().FindObjectsOfType<Door>();

  struct Cover {
    UiRect Rect;
    float Depth;
  };
  std::vector<Cover> covers;
  for (const Door* door : doors) {
    UiRect rect;
    const float depth = DepthAhead(camera, door->GetNode().Position());
    if (depth >= MIN_COVER_DEPTH && BoxOnScreen(door->GetNode(), camera, screen, rect)) covers.push_back({rect, depth});
  }

  // A fade time of zero gives a full step, so the alpha switches in one frame and nothing is
  // divided by zero.
  const float step = FADE_SECONDS > 0.0f ? GetWorld().GetTime().DeltaTime / FADE_SECONDS : 1.0f;
  for (Door* door : doors) {
    TextLabel* label = door->Label;
    if (!label) continue;
    const Vec3 at = label->GetNode().Position();
    const float depth = DepthAhead(camera, at);
    Vec2 pixel;
    Vec2 top;
    // A label that fails to project stays uncovered and fades in.
    bool covered = false;
    if (ProjectToScreen(camera, screen, at, pixel) &&
        ProjectToScreen(camera, screen, at + Vec3(0.0f, label->FontSize * 0.5f, 0.0f), top)) {
      // The number's own half height on screen: a number reaching into the glass counts as covered.
      const float reach = std::abs(top.y - pixel.y);
      for (const Cover& c : covers) {
        if (c.Depth + BEHIND_BY < depth && pixel.x > c.Rect.Min.x - reach && pixel.x < c.Rect.Max.x + reach &&
            pixel.y > c.Rect.Min.y - reach && pixel.y < c.Rect.Max.y + reach) {
          covered = true;
          break;
        }
      }
    }
    label->Color.a = std::clamp(label->Color.a + (covered ? -step : step), 0.0f, 1.0f);
  }
}

}  // namespace quiver
