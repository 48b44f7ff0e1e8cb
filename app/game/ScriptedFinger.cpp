/*
 * Lets the wrapped application finish its frame, then queues at most one event for pointer 0,
 * working as a small press, sway and release state machine over _down, _level and _pressedAt.
 */
#include "app/game/ScriptedFinger.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace quiver {

void ScriptedFinger::AfterFrame(World& world) {
  _inner.AfterFrame(world);
  Input& input = world.GetSystem<Input>();
  const Vec2 screen = input.ScreenSize();
  const double now = world.GetTime().RealTime;
  const void* level = world.FindWithTag("LeftRightMover");
  if (now < PressAtSeconds || !level) {
    if (_down) input.QueueEvent(PointerEvent{PointerEvent::Kind::Up, 0, screen * 0.5f});
    _down = false;
    return;
  }
  if (_down && level != _level) {
    // A new level: let go now, press again next frame.
    input.QueueEvent(PointerEvent{PointerEvent::Kind::Up, 0, screen * 0.5f});
    _down = false;
    return;
  }
  if (!_down) {
    input.QueueEvent(PointerEvent{PointerEvent::Kind::Down, 0, screen * 0.5f});
    _down = true;
    _level = level;
    _pressedAt = now;
    return;
  }
  // Time runs from the press, so the sway starts at the centre, where the finger landed. With the
  // defaults, one second in is a quarter swing and x is 0.85 of the width.
  const double phase = (now - _pressedAt) / static_cast<double>(SwaySeconds) * 2.0 * 3.14159265358979;
  const float x = screen.x * (0.5f + SwayWidth * static_cast<float>(std::sin(phase)));
  input.QueueEvent(PointerEvent{PointerEvent::Kind::Move, 0, Vec2(x, screen.y * 0.5f)});
}

}  // namespace quiver
