#pragma once
// ScreenBox: where a node's trigger box lands on the screen, for the interface pieces that keep
// clear of gates and enemies or hide behind them.

#include <cstdint>
#include <optional>

#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/ScreenAnchor.h"

namespace quiver {

class BoxCollider;
class Node;

// The screen rectangle (pixels, y up) of node's BoxCollider as the camera shows it. False when the
// node has no box, any of it is at or behind the camera, or it lies wholly off the screen.
bool BoxOnScreen(const Node& node, const CameraState& camera, Vec2 screen, UiRect& out);
bool BoxOnScreen(const Node& node, const ScreenProjection& view, UiRect& out);

// The same in two halves, for a look that keeps a box's corners while its node stays put: the
// box's eight corners in the world, then the rectangle around them on the screen (false as above).
using BoxCornerPoints = Vec3[8];
void BoxCorners(const Node& node, const BoxCollider& box, BoxCornerPoints& corners);
bool CornersOnScreen(const BoxCornerPoints& corners, const ScreenProjection& view, UiRect& out);

// A gate's or enemy's box corners in the world, kept while its node and its box stay as they were
// (gates stand still: mostly only the camera moves), and where they last landed on the screen, kept
// while the corners and the view stay as they were (a level waiting at its start: nothing moves).
struct KeptBoxCorners {
  const BoxCollider* Box = nullptr;  // none yet, or the node has no box
  uint32_t WorldStamp = 0;
  Vec3 Center{0.0f};
  Vec3 Size{0.0f};
  BoxCornerPoints Points{};

  // Works the corners of node's box out again when the node moved or the box changed (another box,
  // another centre or size, bit for bit); true when it did.
  bool Refresh(const Node& node, const BoxCollider& box);
  // node.GetComponent<BoxCollider>(), asked again only once the world's structure changed (adding
  // or destroying a component moves it): a still level asks its gates' boxes once.
  const BoxCollider* BoxOf(const Node& node);
  // CornersOnScreen(Points, view, out), the same answer and the same rectangle, worked out only
  // when the corners or the view changed since the last ask.
  bool OnScreen(const ScreenProjection& view, UiRect& out);

 private:
  const Node* _boxNode = nullptr;  // whose box _box is, as of _boxStamp
  const BoxCollider* _box = nullptr;
  uint64_t _boxStamp = 0;
  std::optional<ScreenProjection> _seenIn;  // the view of the last ask, while the corners hold
  bool _seenProjected = false;              // every corner lay ahead of the camera, around _seenRect
  UiRect _seenRect;
};

// How far ahead of the camera a world point lies, along its view.
[[nodiscard]] float DepthAhead(const CameraState& camera, Vec3 world);

}  // namespace quiver
