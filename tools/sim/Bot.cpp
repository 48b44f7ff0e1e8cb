/*
 * Turns a bot's wish to press, move, lift or steer into queued pointer events for finger 0. The
 * public calls check the held state first, so downs and ups alternate and moves fall between them.
 * SteerToward builds on those calls, and TakeEvents hands the queue over and leaves it empty.
 */
#include "tools/sim/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/GatesNavigator.h"

namespace quiver::sim {

bool LevelView::Started() const { return Navigator && Navigator->IsStarted(); }
bool LevelView::FinishPassed() const { return Navigator && Navigator->IsLevelFinishPassed(); }
int32_t LevelView::Arrows() const { return Spawner ? Spawner->CurrentArrowCount() : 0; }
float LevelView::MoverX() const { return Mover ? Mover->LocalPosition().x : 0.0f; }

void BotPointer::Emit(PointerEvent::Kind kind, Vec2 at) {
  PointerEvent event;
  event.Type = kind;
  event.FingerId = 0;
  event.Position = at;
  _events.push_back(event);
  _position = at;
}

void BotPointer::Press(Vec2 at) {
  if (_held) return;
  _held = true;
  Emit(PointerEvent::Kind::Down, at);
}

void BotPointer::MoveTo(Vec2 at) {
  if (!_held || at == _position) return;
  Emit(PointerEvent::Kind::Move, at);
}

void BotPointer::Release() {
  if (!_held) return;
  _held = false;
  Emit(PointerEvent::Kind::Up, _position);
}

void BotPointer::SteerToward(const BotView& view, float target, float maxPixelsPerFrame) {
  // Thumb height: the lower part of the screen, above the banner strip.
  const Vec2 grip(view.ScreenSize.x * 0.5f, view.ScreenSize.y * 0.35f);
  // The press takes this whole frame; dragging starts on a later call.
  if (!_held) {
    Press(grip);
    return;
  }
  // Written as !(x > 0) so that NaN is refused along with zero, before the division below.
  if (!view.Level || !view.Level->Mover || !(view.DragUnitsPerPixel > 0.0f)) return;
  // With the mover at 0, target 0.5 and 0.01 units per pixel, this is 50 pixels, which the default
  // limit cuts to 48.
  const float wanted = (std::clamp(target, -1.0f, 1.0f) - view.Level->MoverX()) / view.DragUnitsPerPixel;
  if (std::fabs(wanted) < 0.5f) return;
  const float step = std::clamp(wanted, -maxPixelsPerFrame, maxPixelsPerFrame);
  const float x = _position.x + step;
  if (x < EDGE_MARGIN || x > view.ScreenSize.x - EDGE_MARGIN) {
    // Out of room on this side: lift the finger; the next frame puts it down at the centre.
    Release();
    return;
  }
  MoveTo(Vec2(x, _position.y));
}

std::vector<PointerEvent> BotPointer::TakeEvents() {
  std::vector<PointerEvent> events;
  events.swap(_events);
  return events;
}

}  // namespace quiver::sim
