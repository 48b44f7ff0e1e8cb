#pragma once
// RenderPass: something drawn after the world in the same frame (world labels, particles, the
// interface), by whoever owns it. Passes run in ascending Order; equal orders in the order added.
//
// GL state when a pass starts: the target's framebuffer bound, viewport = the whole buffer,
// blending on (src alpha, one minus src alpha for colour; alpha kept), depth test OFF with the
// world's depth still in the buffer (enable GL_DEPTH_TEST to hide behind the world), depth writes
// off, culling off, no scissor. Programs, buffers and textures bound are unspecified: bind your own.
// A pass may change any state, through frame.Gl (so the record stays true); the renderer sets its
// own again before the next one, each call only if the value differs.

#include "engine/camera/CameraState.h"
#include "engine/core/Callback.h"
#include "engine/core/Math.h"

namespace quiver {

class World;

// Where a frame is drawn: pixel size, the screen's device pixel ratio (pixels per CSS pixel / per
// point, for sizing text and the interface) and the GL framebuffer (0: the window).
//
// Width and Height are the screen's pixels, the ones the input and the interface count in. A host
// with a render scale draws into a smaller buffer (BufferWidth x BufferHeight, 0: the same size):
// everything is laid out in screen pixels and only the viewport shrinks, so a picture is the same
// picture at fewer pixels and no coordinate anywhere changes.
struct RenderTarget {
  int Width = 0;
  int Height = 0;
  float DevicePixelRatio = 1.0f;
  unsigned Framebuffer = 0;
  int BufferWidth = 0;
  int BufferHeight = 0;
  [[nodiscard]] float Aspect() const {
    return Height > 0 ? static_cast<float>(Width) / static_cast<float>(Height) : 1.0f;
  }
  [[nodiscard]] int ViewportWidth() const { return BufferWidth > 0 ? BufferWidth : Width; }
  [[nodiscard]] int ViewportHeight() const { return BufferHeight > 0 ? BufferHeight : Height; }
};

class GlState;

// Everything a pass may need about the frame being drawn. Gl is the renderer's record of the GL
// state: a pass that sets state through it keeps the record true and skips repeated calls (null
// when a pass is drawn by hand, without a renderer).
struct RenderFrame {
  World& TheWorld;
  const CameraState& Camera;
  const RenderTarget& Target;
  Mat4 View;
  Mat4 Projection;
  Mat4 ViewProjection;
  GlState* Gl = nullptr;
};

// Shared, so a frame running a pass that removes itself still holds it to the end of its call.
using RenderPassFunction = SharedCallback<void(const RenderFrame&)>;

// Customary orders, so helpers that do not know each other still stack correctly.
inline constexpr int PASS_ORDER_WORLD_LABELS = 100;  // text and pictures standing in the scene
inline constexpr int PASS_ORDER_PARTICLES = 200;     // bursts of coins, confetti
inline constexpr int PASS_ORDER_INTERFACE = 300;     // the canvas: buttons, labels, fade groups
inline constexpr int PASS_ORDER_OVERLAY = 400;       // full-screen overlays (ads, prompts)

}  // namespace quiver
