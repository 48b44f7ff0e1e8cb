/*
 * Lays a plain sky and road on a new tagged UI canvas, builds the win and lose popups on top, and
 * hands back pointers so that the caller can render either one and step the world itself.
 */
#include "popup_demo.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/content/popups/LosePopupBuilder.h"
#include "game/content/popups/PopupParts.h"
#include "game/content/popups/WinPopupBuilder.h"
#include "game/base/SceneTags.h"

namespace quiver {

PopupDemo BuildPopupDemo(World& world, Gameplay* flow) {
  Node& canvas = world.CreateNode("UI");
  canvas.SetTag(Tags::UI);
  canvas.AddComponent<UiCanvas>();
  // Sky over a track: something for the backdrop to dim.
  Node& sky = popup_parts::Stretched(canvas, "Sky");
  popup_parts::Image(sky, Picture::None, Vec4(0.45f, 0.70f, 0.95f, 1.0f)).RaycastTarget = false;
  Node& road = popup_parts::Pinned(canvas, "Road", Vec2(0.0f, -560.0f), Vec2(700.0f, 1100.0f));
  popup_parts::Image(road, Picture::None, Vec4(0.55f, 0.56f, 0.62f, 1.0f)).RaycastTarget = false;

  PopupDemo demo;
  demo.Canvas = &canvas;
  // The popups are built after the sky and road because later children draw over earlier ones.
  demo.Win = &BuildWinPopup(canvas);
  demo.Lose = &BuildLosePopup(canvas, flow);
  return demo;
}

}  // namespace quiver
