#pragma once
// ScreenAnchor: keeps an interface node over a point of the world, such as the arrow count over the
// swarm. Each frame it projects the target (plus WorldOffset) through the camera shown, moves the
// node's rectangle there (plus ScreenOffset), and keeps the whole rectangle inside the screen's
// safe area less Margins, so it never slides under the notch, the top bar or the banner strip.
//
// The node must carry a RectTransform and sit right below a UiCanvas or below a node with a
// RectTransform; its anchors are pinned to the bottom left of that parent. With no Target set it follows the level's Swarm. While there is no
// target or no camera, or the target is behind the camera, the node stays where it was put.
//
// The camera is read in LateUpdate, before the cameras move for the frame, so the node trails the
// camera by one frame: at 60 frames a second a slow-moving follow camera makes that invisible.
//
// Steps:
//   Start()       finds the Swarm when no Target is set
//   LateUpdate()  places the node

#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/core/Math.h"
#include "engine/camera/CameraBrainLookup.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace quiver {

class CameraBrain;
class Node;

// Where a world point lands on a screen of the given size, in pixels from the bottom left (y up).
// False when the point is at or behind the camera.
bool ProjectToScreen(const CameraState& camera, Vec2 screenPixels, Vec3 world, Vec2& pixel);

// The same projection for many points of one frame: the camera's turn and its lens are worked out
// once (the looks that test every gate's box each frame), each point then costs what remains.
// Every point lands on exactly the pixel ProjectToScreen gives it.
class ScreenProjection {
 public:
  ScreenProjection(const CameraState& camera, Vec2 screenPixels);

  bool Project(Vec3 world, Vec2& pixel) const;
  // Project for eight points at once (a box's corners), each landing on exactly the pixel Project
  // gives it: the same operations, laid out point by point so the compiler may take several at a
  // time. False when Project would refuse any of them.
  bool ProjectEight(const Vec3 (&world)[8], Vec2 (&pixels)[8]) const;
  // How far ahead of the camera a world point lies, along its view (as DepthAhead).
  [[nodiscard]] float Depth(Vec3 world) const { return glm::dot(world - _position, _forward); }
  [[nodiscard]] Vec2 Screen() const { return _screen; }
  // The same camera and screen, bit for bit: every point lands where it landed in `other`.
  [[nodiscard]] bool SameAs(const ScreenProjection& other) const;

 private:
  Quat _undoTurn;
  Vec3 _position;
  Vec3 _forward;
  Vec2 _screen;
  float _tanHalf;
  float _aspect;
};

// Here, so the looks that project many points a frame have it inline.
inline bool ScreenProjection::Project(Vec3 world, Vec2& pixel) const {
  // Into the camera's frame: it looks along its own +z, +x to the right of the picture, +y up.
  const Vec3 view = _undoTurn * (world - _position);
  if (view.z <= 1e-4f) return false;
  const Vec2 ndc(view.x / (view.z * _tanHalf * _aspect), view.y / (view.z * _tanHalf));
  pixel = (ndc * 0.5f + 0.5f) * _screen;
  return std::isfinite(pixel.x) && std::isfinite(pixel.y);
}

class ScreenAnchor : public Component {
 public:
  Vec3 WorldOffset{0.0f};   // added to the target's world position (metres)
  Vec2 ScreenOffset{0.0f};  // added on screen, reference units
  UiInsets Margins;         // kept clear inside the safe area, reference units

  void SetTarget(const Node& target);

  // -- steps --
  void Start() override;
  void LateUpdate() override;

 private:
  [[nodiscard]] const CameraBrain* FindCamera();
  void Place(Vec2 pixel);

  NodeRef _target;
  CameraBrainLookup _cameraLookup;
};

}  // namespace quiver
