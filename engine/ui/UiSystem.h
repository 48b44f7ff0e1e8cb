#pragma once
// UiSystem: lays out the interface, answers hit tests and hands the pointer to controls.
//
// Each frame, at the start (right after Input latches the pointer):
//   1. every canvas is laid out: rectangles in screen pixels, opacity and input flags of the fade
//      groups multiplied down, in draw order (see UiCanvas)
//   2. a release goes to the pressed control (drag end, pointer up, click), then a press goes to
//      the control under the pointer (see UiControl)
// so the game's Update already sees the taps of this frame. It is also Input's interface hit
// tester: a pointer over any hit target that blocks input is "over the interface".
//
// Layout() can be called again at any time (the renderer does, after the frame; the game asks
// through Input whether the pointer is over the interface) and reflects the nodes as they stand. It
// is worked out again only when something it was made from has changed since: the node tree's
// shape (World::StructureStamp), the screen or the safe area, or one of the values the last layout
// read (each interface node's placement stamp, the rectangles' anchors, pivots and sizes, the fade
// groups' alpha and raycast switch, the hit switches, the canvases' reference size, match and order).
// So a frame lays out once, and a still interface not at all. A host that draws every frame checks
// once a frame too: after the picture it may say the layout stands (SetLayoutStandsForNextFrame),
// and the next frame starts from it without checking. While the tree keeps its shape, only
// the nodes whose own values changed are laid out again, each with what lies below it (the arrow
// count following the swarm moves its own rectangle, not the whole interface's). Its elements point
// at nodes of this frame: do not keep them across frames.

#include <cstdint>
#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/input/Input.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/UiTypes.h"

namespace quiver {

class Node;
class TextLabel;
class UiCanvas;
class UiControl;
class UiImage;

// One node of a canvas that draws or can be hit, in draw order.
struct UiElement {
  Node* Target = nullptr;
  const UiCanvas* Canvas = nullptr;
  const UiImage* Image = nullptr;    // its first enabled image, if any
  const TextLabel* Label = nullptr;  // its first enabled label, if any
  UiRect Rect;
  float Scale = 1.0f;          // pixels per reference unit
  float Alpha = 1.0f;          // product of the fade groups above (and on) the node
  bool BlocksRaycasts = true;  // no fade group above switches hits off
  bool HitTarget = false;      // its image or label catches taps
};

struct UiHit {
  Node* Target = nullptr;        // the top-most hit target under the point (nullptr: none)
  UiControl* Control = nullptr;  // the nearest control at or above it, if any
};

class UiSystem : public WorldSystem, public InterfaceHitTester {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  [[nodiscard]] int Order() const override { return -90; }  // right after Input

  // -- the screen --
  [[nodiscard]] Vec2 ScreenSize() const { return _input.ScreenSize(); }
  [[nodiscard]] float DevicePixelRatio() const { return _input.DevicePixelRatio(); }
  // Pixels kept free at each edge of the screen (from the host; zero by default).
  void SetSafeArea(UiInsets pixels) { _safeArea = pixels; }
  [[nodiscard]] const UiInsets& SafeArea() const { return _safeArea; }
  [[nodiscard]] UiRect SafeRect() const { return SafeRectFor(ScreenSize()); }
  [[nodiscard]] UiRect SafeRectFor(Vec2 screenPixels) const;

  // -- layout and hits --
  [[nodiscard]] const std::vector<UiElement>& Layout() const { return LayoutFor(ScreenSize()); }
  // The same for a picture of another size (a screenshot at its own size).
  [[nodiscard]] const std::vector<UiElement>& LayoutFor(Vec2 screenPixels) const;
  [[nodiscard]] UiHit HitTest(Vec2 pixelPosition) const;
  [[nodiscard]] bool IsOverInterface(Vec2 pixelPosition) const override;
  // The control that holds the press under way, if it is still alive.
  [[nodiscard]] UiControl* PressedControl() const;

  // -- labels standing in the world (not below a canvas), for the renderer --
  // (valid until the next call; the list keeps its capacity, so a steady scene asks no memory)
  [[nodiscard]] const std::vector<const TextLabel*>& WorldLabels() const;

  // -- frame --
  void BeginFrame() override;
  // For a host that draws each frame: the layout the picture was just drawn with is the one the
  // next frame begins with, as nothing but queued input runs before it (true), or something else
  // ran that may have moved the interface (false: the next frame checks as usual). The next
  // BeginFrame then spares its check unless the tree's shape, the screen or the safe area changed
  // meanwhile or the picture was drawn without asking for the layout; it holds for that one frame.
  void SetLayoutStandsForNextFrame(bool stands) { _standsForNextFrame = stands; }

  // -- for UiCanvas and TextLabel --
  void AddCanvas(Node& canvasNode);
  void RemoveCanvas(Node& canvasNode);
  void AddLabel(Node& node);
  void RemoveLabel(Node& node);

 private:
  struct WalkState {
    const UiCanvas* Canvas;
    Vec2 Screen;
    float Scale;
    float Alpha;
    bool Blocks;
  };
  struct TrackedControl {
    NodeRef Ref;
    UiControl* Control = nullptr;
  };

  // One value the layout read, as it was: its address and its bytes, and the node visit that read it.
  // Where it is kept: in the list of values of its size (_watched8, _watched4 or _watched1), which
  // the check that a layout still holds goes through without telling sizes apart.
  struct Watched {
    uint32_t Visit = NO_VISIT;  // NO_VISIT: read for the canvases' order, before any node
    uint32_t Kept = 0;          // its place in the list of its size
    uint8_t Size = 0;
  };
  struct KeptBits {
    const void* At = nullptr;
    uint64_t Value = 0;  // its bytes, from the first on
    uint32_t Order = 0;  // its place in _watched
  };
  // One node laid out: what it was laid out from, and the stretches of elements, watched values and
  // visits that it and the nodes below it made (so it can be laid out again in place).
  struct Visit {
    Node* Target = nullptr;
    UiRect ParentRect;
    WalkState State{};
    bool CanvasRoot = false;
    uint32_t Elements = 0, ElementsEnd = 0;
    uint32_t Watches = 0, WatchesEnd = 0;
    uint32_t VisitsEnd = 0;
  };
  static constexpr uint32_t NO_VISIT = 0xFFFFFFFFu;

  void LayOut(Node& node, const UiRect& parentRect, WalkState state, bool canvasRoot) const;
  template <class V>
  void Watch(const V& value) const;
  // What Watch does, out of line: one copy whatever the value's type.
  void WatchBytes(const void* at, uint8_t size) const;
  // The layout was made for this tree's shape, this screen and this safe area.
  [[nodiscard]] bool LayoutShapeHolds(Vec2 screen) const;
  // Fills _changed with the places in _watched of the values found changed, in order (left empty
  // when the tree's shape, the screen or the safe area changed).
  [[nodiscard]] bool LayoutStillHolds(Vec2 screen) const;
  // Lays out again the visits whose own values changed (_changed), in place. False when that
  // cannot stand for a whole layout (a canvas's own values changed), and the layout is to be
  // worked out anew.
  [[nodiscard]] bool LayOutChanged() const;
  void DispatchPointer();
  [[nodiscard]] UiControl* Resolve(const TrackedControl& tracked) const;

  Input& _input;
  UiInsets _safeArea;
  std::vector<NodeRef> _canvases;  // in the order they woke
  std::vector<NodeRef> _labels;
  mutable std::vector<UiElement> _elements;
  mutable std::vector<const UiCanvas*> _sortedCanvases;  // kept to spare an allocation a layout
  mutable std::vector<const TextLabel*> _worldLabels;
  // What the elements were made from.
  mutable std::vector<Watched> _watched;
  mutable std::vector<KeptBits> _watched8;
  mutable std::vector<KeptBits> _watched4;
  mutable std::vector<KeptBits> _watched1;
  mutable std::vector<uint32_t> _changed;  // places in _watched, found by LayoutStillHolds
  mutable std::vector<Visit> _visits;
  // Where LayOut writes next: at the end for a whole layout, over the old ones for a partial one.
  mutable uint32_t _elementAt = 0;
  mutable uint32_t _watchAt = 0;
  mutable uint32_t _visitAt = 0;
  mutable uint32_t _currentVisit = NO_VISIT;
  mutable bool _watchedOtherwise = false;  // a partial layout read a value of another size somewhere
  mutable bool _laidOut = false;
  mutable uint64_t _laidOutStamp = 0;
  mutable Vec2 _laidOutScreen{0.0f};
  mutable UiInsets _laidOutSafeArea;
  bool _standsForNextFrame = false;
  // The frame after which the last layout was asked, between frames (-1: asked during a frame).
  mutable int64_t _askedAfterFrame = -1;

  TrackedControl _pressed;
  Vec2 _pressPosition{0.0f};
  float _pressScale = 1.0f;
  bool _dragging = false;
};

}  // namespace quiver
