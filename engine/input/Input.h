#pragma once
// Input: one pointer model for mouse and touch, latched once per frame (World::Frame step 1).
//
// Hosts queue raw events at any time; BeginFrame applies them in order. A finger that goes down and
// up between two frames is seen down for one frame and up in the next, so no tap is lost.
// The desktop mouse is finger 0. Positions are pixels with the origin at the bottom left, y up.
// With multi-touch off (the game's setting) only the first finger down is reported; others are
// ignored until every finger is up.
//
// The interface toolkit answers IsPointerOverInterface through an InterfaceHitTester.

#include <cstdint>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/scene/WorldSystem.h"

namespace quiver {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind Type = Kind::Move;
  int FingerId = 0;
  Vec2 Position{0.0f};  // pixels, bottom-left origin
};

struct Touch {
  int FingerId = 0;
  Vec2 Position{0.0f};
  Vec2 DeltaPosition{0.0f};  // movement since the previous frame
  TouchPhase Phase = TouchPhase::Began;
};

// Answers whether a screen position lies over an interface element that takes or blocks input.
class InterfaceHitTester {
 public:
  virtual ~InterfaceHitTester() = default;
  [[nodiscard]] virtual bool IsOverInterface(Vec2 pixelPosition) const = 0;
};

class Input : public WorldSystem {
 public:
  explicit Input(World& world) : WorldSystem(world) {}
  [[nodiscard]] int Order() const override { return -100; }

  // -- for hosts --
  void QueueEvent(const PointerEvent& event) { _queue.push_back(event); }
  void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
  void SetDevicePixelRatio(float ratio) { _devicePixelRatio = ratio > 0 ? ratio : 1.0f; }
  // Seen by every event applied (recording a pointer trace).
  Callback<void(int64_t frame, const PointerEvent&)> OnEventApplied;

  // -- for the game --
  [[nodiscard]] bool GetPointerHeld() const { return _primaryHeld; }           // mouse button 0 / first finger
  [[nodiscard]] bool GetPointerDown() const { return _primaryDownThisFrame; }  // pressed this frame
  [[nodiscard]] bool GetPointerUp() const { return _primaryUpThisFrame; }      // released this frame
  [[nodiscard]] Vec2 PointerPosition() const { return _primaryPosition; }
  [[nodiscard]] Vec2 PointerDelta() const { return _primaryDelta; }
  [[nodiscard]] int TouchCount() const { return static_cast<int>(_touches.size()); }
  [[nodiscard]] const Touch& GetTouch(int index) const { return _touches[static_cast<size_t>(index)]; }
  [[nodiscard]] const std::vector<Touch>& Touches() const { return _touches; }

  [[nodiscard]] bool MultiTouchEnabled() const { return _multiTouch; }
  void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
  [[nodiscard]] Vec2 ScreenSize() const { return _screenSize; }
  [[nodiscard]] float DevicePixelRatio() const { return _devicePixelRatio; }

  // Whether the primary pointer is over an interface element that takes or blocks input.
  [[nodiscard]] bool IsPointerOverInterface() const {
    return _hitTester && _hitTester->IsOverInterface(_primaryPosition);
  }
  void SetInterfaceHitTester(const InterfaceHitTester* tester) { _hitTester = tester; }
  // Whether the primary pointer's press, held now, began over such an element: the whole press
  // (and any drag it makes) is the interface's until the pointer is lifted.
  [[nodiscard]] bool PressBeganOverInterface() const { return _primaryHeld && _pressBeganOverInterface; }

  void BeginFrame() override;

 private:
  bool Apply(const PointerEvent& event, std::vector<int>& changedThisFrame);
  Touch* FindTouch(int fingerId);

  std::vector<PointerEvent> _queue;
  std::vector<Touch> _touches;
  Vec2 _screenSize{1080.0f, 1920.0f};
  float _devicePixelRatio = 1.0f;
  bool _multiTouch = true;
  const InterfaceHitTester* _hitTester = nullptr;

  int _primaryFinger = -1;
  bool _primaryHeld = false;
  bool _primaryDownThisFrame = false;
  bool _primaryUpThisFrame = false;
  Vec2 _primaryPosition{0.0f};
  Vec2 _primaryDelta{0.0f};
  Vec2 _deltaOrigin{0.0f};  // where this frame's primary movement is measured from
  bool _pressBeganOverInterface = false;
};

}  // namespace quiver
