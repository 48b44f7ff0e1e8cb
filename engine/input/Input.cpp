/*
 * Turns queued pointer events into a per-frame picture of the touches and of one primary pointer.
 * BeginFrame ages the previous frame's state, then feeds the queue to Apply in order until an
 * event has to wait; that event and those behind it stay queued for the next frame. The getters
 * therefore give a settled state between calls to BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace quiver {

// The pointer leads into _touches, so adding or erasing a touch invalidates it.
Touch* Input::FindTouch(int fingerId) {
  for (Touch& t : _touches) {
    if (t.FingerId == fingerId) return &t;
  }
  return nullptr;
}

void Input::BeginFrame() {
  // Last frame's ended touches go; the others stand still until an event moves them.
  std::erase_if(_touches,
                [](const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled; });
  for (Touch& t : _touches) {
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = Vec2(0.0f);
  }
  _primaryDownThisFrame = false;
  _primaryUpThisFrame = false;
  _deltaOrigin = _primaryPosition;

  std::vector<int> changed;  // fingers that went down or up this frame
  size_t applied = 0;
  for (; applied < _queue.size(); ++applied) {
    // Stopping at the first refusal, rather than skipping it, keeps the events in order. The list
    // of changed fingers starts empty each frame, so the refused event goes through next time.
    if (!Apply(_queue[applied], changed)) break;
    if (OnEventApplied) OnEventApplied(GetWorld().GetTime().FrameCount, _queue[applied]);
  }
  _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(applied));
  // The release frame still reports its last movement, while hovering gives zero.
  _primaryDelta = _primaryHeld || _primaryUpThisFrame ? _primaryPosition - _deltaOrigin : Vec2(0.0f);
  // Asked only on the frame of a press and then kept, so dragging off the element later does not
  // change the answer.
  if (_primaryDownThisFrame) _pressBeganOverInterface = IsPointerOverInterface();
}

// Returns false to hold an event for the next frame, and does so before touching any state, since
// the same event is applied again. Ignored events must return true, or they would block the queue.
bool Input::Apply(const PointerEvent& e, std::vector<int>& changed) {
  const bool changedBefore = std::find(changed.begin(), changed.end(), e.FingerId) != changed.end();
  Touch* touch = FindTouch(e.FingerId);
  switch (e.Type) {
    case PointerEvent::Kind::Down: {
      if (touch && touch->Phase != TouchPhase::Ended && touch->Phase != TouchPhase::Canceled)
        return true;                    // already down
      if (changedBefore) return false;  // down after an up in the same frame: next frame
      if (!_multiTouch && !_touches.empty()) {
        const bool anyLive = std::any_of(_touches.begin(), _touches.end(), [](const Touch& t) {
          return t.Phase != TouchPhase::Ended && t.Phase != TouchPhase::Canceled;
        });
        if (anyLive) return true;  // a second finger is ignored
      }
      if (touch) std::erase_if(_touches, [&](const Touch& t) { return t.FingerId == e.FingerId; });
      _touches.push_back({e.FingerId, e.Position, Vec2(0.0f), TouchPhase::Began});
      changed.push_back(e.FingerId);
      // Only a new press can become primary. If the primary finger lifts while another stays down,
      // that other finger is not promoted.
      if (_primaryFinger < 0) {
        _primaryFinger = e.FingerId;
        _primaryHeld = true;
        _primaryDownThisFrame = true;
        _primaryPosition = e.Position;
        _deltaOrigin = e.Position;  // a press starts from where it lands, not from the last hover
      }
      return true;
    }
    case PointerEvent::Kind::Move: {
      if (!touch || touch->Phase == TouchPhase::Ended || touch->Phase == TouchPhase::Canceled) {
        if (_primaryFinger < 0 && e.FingerId == 0) _primaryPosition = e.Position;  // a hovering mouse
        return true;
      }
      // Several moves in one frame add up: from x = 10 to 14 and then 20 gives a delta of 10.
      touch->DeltaPosition += e.Position - touch->Position;
      touch->Position = e.Position;
      // A touch that lands and moves in the same frame stays Began, so the press is not hidden.
      if (touch->Phase != TouchPhase::Began) touch->Phase = TouchPhase::Moved;
      if (e.FingerId == _primaryFinger) _primaryPosition = e.Position;
      return true;
    }
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel: {
      // Also consumes the release of a finger whose press was ignored with multi-touch off.
      if (!touch || touch->Phase == TouchPhase::Ended || touch->Phase == TouchPhase::Canceled) return true;
      if (changedBefore) return false;  // an up right after its down: seen down for one frame first
      touch->DeltaPosition += e.Position - touch->Position;
      touch->Position = e.Position;
      touch->Phase = e.Type == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      changed.push_back(e.FingerId);
      if (e.FingerId == _primaryFinger) {
        _primaryFinger = -1;
        _primaryHeld = false;
        _primaryUpThisFrame = true;
        _primaryPosition = e.Position;
      }
      return true;
    }
  }
  return true;
}

}  // namespace quiver
