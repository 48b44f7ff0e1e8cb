#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiImage.h"

namespace quiver {
namespace {

template <class T>
const T* FirstEnabled(const Node& node) {
  for (const auto& c : node.Components()) {
    const T* t = ComponentCast<T>(c.get());
    if (t && t->Enabled() && !c->IsDestroyed()) return t;
  }
  return nullptr;
}

// Adds to changed the places (Order) of the kept values, each of Bits's size, whose bytes differ now.
template <class Bits, class Kept>
void FindChanged(const std::vector<Kept>& kept, std::vector<uint32_t>& changed) {
  for (const Kept& k : kept) {
    Bits now;
    Bits was;
    std::memcpy(&now, k.At, sizeof(now));
    std::memcpy(&was, &k.Value, sizeof(was));
    if (now != was) changed.push_back(k.Order);
  }
}

bool SameInsets(const UiInsets& a, const UiInsets& b) {
  return a.Left == b.Left && a.Right == b.Right && a.Top == b.Top && a.Bottom == b.Bottom;
}

void AddUnique(std::vector<NodeRef>& list, NodeRef ref) {
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

void Remove(std::vector<NodeRef>& list, NodeRef ref) { std::erase(list, ref); }

}  // namespace

UiSystem::UiSystem(World& world) : WorldSystem(world), _input(world.GetSystem<Input>()) {
  _input.SetInterfaceHitTester(this);
}

UiSystem::~UiSystem() {
  // During the World's teardown the Input may already be gone; only unhook from a living one.
  if (Input* input = GetWorld().FindSystem<Input>(); input == &_input) _input.SetInterfaceHitTester(nullptr);
}

UiRect UiSystem::SafeRectFor(Vec2 screen) const {
  UiRect r{{_safeArea.Left, _safeArea.Bottom}, {screen.x - _safeArea.Right, screen.y - _safeArea.Top}};
  r.Max = glm::max(r.Max, r.Min);
  return r;
}

// [SECTION] layout

// Writes at the cursor: over an old entry while laying out again in place, else at the end.
template <class T>
void Put(std::vector<T>& list, uint32_t& at, const T& value) {
  if (at < list.size()) {
    list[at] = value;
  } else {
    list.push_back(value);
  }
  ++at;
}

void UiSystem::WatchBytes(const void* at, uint8_t size) const {
  std::vector<KeptBits>& list = size == 8 ? _watched8 : (size == 4 ? _watched4 : _watched1);
  KeptBits kept{at, 0, _watchAt};
  std::memcpy(&kept.Value, at, size);
  if (_watchAt < _watched.size()) {
    // Laying out again in place: the same values are read in the same order, over their old entries.
    Watched& w = _watched[_watchAt];
    if (w.Size == size) {
      w.Visit = _currentVisit;
      list[w.Kept] = kept;
    } else {
      _watchedOtherwise = true;  // the partial layout cannot stand: worked out anew
    }
  } else {
    _watched.push_back(Watched{_currentVisit, static_cast<uint32_t>(list.size()), size});
    list.push_back(kept);
  }
  ++_watchAt;
}

template <class V>
void UiSystem::Watch(const V& value) const {
  static_assert(std::is_trivially_copyable_v<V>);
  static_assert(sizeof(V) == 1 || sizeof(V) == 4 || sizeof(V) == 8);
  WatchBytes(&value, static_cast<uint8_t>(sizeof(V)));
}

bool UiSystem::LayoutShapeHolds(Vec2 screen) const {
  // The tree's shape first: while it holds, every watched value still lives where it was read.
  if (!_laidOut || _laidOutStamp != GetWorld().StructureStamp()) return false;
  return _laidOutScreen == screen && SameInsets(_laidOutSafeArea, _safeArea);
}

bool UiSystem::LayoutStillHolds(Vec2 screen) const {
  _changed.clear();
  if (!LayoutShapeHolds(screen)) return false;
  FindChanged<uint64_t>(_watched8, _changed);
  FindChanged<uint32_t>(_watched4, _changed);
  FindChanged<uint8_t>(_watched1, _changed);
  // Three ascending runs, of a few places each as a rule: put in order by insertion.
  for (size_t i = 1; i < _changed.size(); ++i) {
    const uint32_t place = _changed[i];
    size_t at = i;
    for (; at > 0 && _changed[at - 1] > place; --at) _changed[at] = _changed[at - 1];
    _changed[at] = place;
  }
  return _changed.empty();
}

bool UiSystem::LayOutChanged() const {
  // With the tree's shape, the screen and the safe area as they were, a node is laid out from its
  // parent's rectangle and walk state and its own values: a visit whose values held, below parents
  // whose values held, makes what it made before. Each changed visit is laid out again with all
  // below it, over its own stretch; the stretches keep their lengths, as the shape is the same.
  if (!LayoutShapeHolds(_input.ScreenSize())) return false;
  _watchedOtherwise = false;
  uint32_t laidOutTo = 0;  // the watched values before this were read again with a visit above them
  for (const uint32_t i : _changed) {
    if (i < laidOutTo) continue;
    const Watched& w = _watched[i];
    if (w.Visit == NO_VISIT) return false;
    const uint32_t visit = w.Visit;
    const Visit v = _visits[visit];
    _elementAt = v.Elements;
    _watchAt = v.Watches;
    _visitAt = visit;
    LayOut(*v.Target, v.ParentRect, v.State, v.CanvasRoot);
    const Visit& again = _visits[visit];
    if (_watchedOtherwise || _elementAt != v.ElementsEnd || _watchAt != v.WatchesEnd || _visitAt != v.VisitsEnd ||
        again.ElementsEnd != v.ElementsEnd || again.WatchesEnd != v.WatchesEnd) {
      return false;
    }
    laidOutTo = v.WatchesEnd;
  }
  return true;
}

const std::vector<UiElement>& UiSystem::LayoutFor(Vec2 screen) const {
  _askedAfterFrame = GetWorld().InFrame() ? -1 : GetWorld().GetTime().FrameCount;
  if (LayoutStillHolds(screen)) return _elements;
  if (!_changed.empty() && screen == _input.ScreenSize() && LayOutChanged()) return _elements;
  _elements.clear();
  _watched.clear();
  _watched8.clear();
  _watched4.clear();
  _watched1.clear();
  _visits.clear();
  _elementAt = 0;
  _watchAt = 0;
  _visitAt = 0;
  _currentVisit = NO_VISIT;
  std::vector<const UiCanvas*>& canvases = _sortedCanvases;
  canvases.clear();
  for (NodeRef ref : _canvases) {
    const Node* node = GetWorld().Resolve(ref);
    if (!node || node->IsDestroying() || !node->ActiveInHierarchy()) continue;
    const UiCanvas* canvas = FirstEnabled<UiCanvas>(*node);
    if (!canvas) continue;
    if (node->Parent() && node->Parent()->GetComponentInParent<UiCanvas>(true)) continue;  // nested: a plain node
    Watch(canvas->SortOrder);
    Watch(canvas->Match);
    Watch(canvas->ReferenceSize);
    // In SortOrder, equal orders as they woke (a stable insertion: the list is short).
    size_t at = canvases.size();
    canvases.push_back(canvas);
    while (at > 0 && canvas->SortOrder < canvases[at - 1]->SortOrder) {
      canvases[at] = canvases[at - 1];
      --at;
    }
    canvases[at] = canvas;
  }
  const UiRect screenRect{{0.0f, 0.0f}, screen};
  for (const UiCanvas* canvas : canvases) {
    const WalkState state{canvas, screen, canvas->ScaleFor(screen), 1.0f, true};
    LayOut(canvas->GetNode(), screenRect, state, true);
  }
  // Room for every value to be found changed at once, asked now rather than in a later frame.
  _changed.reserve(_watched.size());
  _laidOut = true;
  _laidOutStamp = GetWorld().StructureStamp();
  _laidOutScreen = screen;
  _laidOutSafeArea = _safeArea;
  return _elements;
}

void UiSystem::LayOut(Node& node, const UiRect& parentRect, WalkState state, bool canvasRoot) const {
  if (!node.ActiveSelf() || node.IsDestroying()) return;
  const uint32_t visit = _visitAt;
  Put(_visits, _visitAt, Visit{&node, parentRect, state, canvasRoot, _elementAt, 0, _watchAt, 0, 0});
  const uint32_t parentVisit = _currentVisit;
  _currentVisit = visit;
  RectTransform* rect = node.GetComponent<RectTransform>();
  UiRect r = parentRect;
  if (!canvasRoot && rect && rect->Enabled()) {
    Watch(node.PlacementStamp());
    Watch(rect->AnchorMin);
    Watch(rect->AnchorMax);
    Watch(rect->Pivot);
    Watch(rect->SizeDelta);
    r = rect->Resolve(parentRect, state.Scale);
  }
  if (!canvasRoot && FirstEnabled<SafeAreaFitter>(node)) r = SafeRectFor(state.Screen);
  if (rect) {
    rect->_screenRect = r;
    rect->_scale = state.Scale;
  }
  node.ForEachComponent<FadeGroup>([&](const FadeGroup& group) {
    if (!group.Enabled()) return;
    Watch(group.Alpha);
    Watch(group.BlocksRaycasts);
    state.Alpha *= group.EffectiveAlpha();
    state.Blocks = state.Blocks && group.BlocksRaycasts;
  });
  const UiImage* image = FirstEnabled<UiImage>(node);
  const TextLabel* label = FirstEnabled<TextLabel>(node);
  if (image) Watch(image->RaycastTarget);
  if (label) Watch(label->RaycastTarget);
  if (image || label) {
    UiElement e;
    e.Target = &node;
    e.Canvas = state.Canvas;
    e.Image = image;
    e.Label = label;
    e.Rect = r;
    e.Scale = state.Scale;
    e.Alpha = state.Alpha;
    e.BlocksRaycasts = state.Blocks;
    e.HitTarget = (image && image->RaycastTarget) || (label && label->RaycastTarget);
    Put(_elements, _elementAt, e);
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) LayOut(node.Child(i), r, state, false);
  Visit& done = _visits[visit];
  done.ElementsEnd = _elementAt;
  done.WatchesEnd = _watchAt;
  done.VisitsEnd = _visitAt;
  _currentVisit = parentVisit;
}

// [SECTION] hits

UiHit UiSystem::HitTest(Vec2 p) const {
  const std::vector<UiElement>& elements = Layout();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->HitTarget || !it->BlocksRaycasts || !it->Rect.Contains(p)) continue;
    UiHit hit;
    hit.Target = it->Target;
    const Node* canvasNode = &it->Canvas->GetNode();
    for (Node* n = it->Target; n; n = n->Parent()) {
      if (UiControl* control = n->GetComponent<UiControl>()) {
        hit.Control = control;
        break;
      }
      if (n == canvasNode) break;
    }
    return hit;
  }
  return {};
}

bool UiSystem::IsOverInterface(Vec2 p) const { return HitTest(p).Target != nullptr; }

UiControl* UiSystem::Resolve(const TrackedControl& tracked) const {
  const Node* node = GetWorld().Resolve(tracked.Ref);
  if (!node || node->IsDestroying()) return nullptr;
  UiControl* found = nullptr;
  node->ForEachComponent<UiControl>([&](UiControl& control) {
    if (&control == tracked.Control) found = &control;
  });
  return found;
}

UiControl* UiSystem::PressedControl() const { return Resolve(_pressed); }

// [SECTION] pointer

void UiSystem::BeginFrame() {
  // Rectangles are current for the game's Update even without a tap; after a picture drawn with
  // this very layout, with nothing run since that moves the interface, they are already.
  const bool stands =
      _standsForNextFrame && _askedAfterFrame + 1 == GetWorld().GetTime().FrameCount && LayoutShapeHolds(ScreenSize());
  _standsForNextFrame = false;
  if (!stands) static_cast<void>(Layout());
  DispatchPointer();
}

void UiSystem::DispatchPointer() {
  const Vec2 position = _input.PointerPosition();
  const auto pointer = [&] { return UiPointer{position, _input.PointerDelta(), _pressPosition}; };

  // A release (and the drag before it) first: a new press of the same frame, if any, is the next one.
  if (UiControl* pressed = Resolve(_pressed); pressed && (_input.GetPointerHeld() || _input.GetPointerUp())) {
    const float threshold = UiControl::DRAG_THRESHOLD * _pressScale;
    if (!_dragging && glm::length(position - _pressPosition) > threshold) {
      _dragging = true;
      pressed->HandleDragBegin(pointer());
    } else if (_dragging && _input.PointerDelta() != Vec2(0.0f)) {
      pressed->HandleDrag(pointer());
    }
  }
  if (_input.GetPointerUp()) {
    const bool canceled = std::any_of(_input.Touches().begin(), _input.Touches().end(),
                                      [](const Touch& t) { return t.Phase == TouchPhase::Canceled; });
    if (UiControl* pressed = Resolve(_pressed); pressed && _dragging) pressed->HandleDragEnd(pointer());
    if (UiControl* pressed = Resolve(_pressed)) pressed->HandlePointerUp(pointer());
    if (UiControl* pressed = Resolve(_pressed); pressed && !canceled) {
      if (HitTest(position).Control == pressed && pressed->IsInteractable()) pressed->HandleClick(pointer());
    }
    _pressed = {};
    _dragging = false;
  }

  if (_input.GetPointerDown()) {
    _pressed = {};
    _dragging = false;
    _pressPosition = position;
    const UiHit hit = HitTest(position);
    if (hit.Control && hit.Control->IsInteractable()) {
      _pressed = {hit.Control->GetNode().Ref(), hit.Control};
      _pressScale = 1.0f;
      for (const UiElement& e : _elements) {
        if (e.Target == hit.Target) _pressScale = e.Scale;
      }
      hit.Control->HandlePointerDown(pointer());
    }
  }
}

// [SECTION] registration

void UiSystem::AddCanvas(Node& canvasNode) {
  AddUnique(_canvases, canvasNode.Ref());
  GetWorld().NoteStructureChange();
}
void UiSystem::RemoveCanvas(Node& canvasNode) {
  Remove(_canvases, canvasNode.Ref());
  GetWorld().NoteStructureChange();
}
void UiSystem::AddLabel(Node& node) { AddUnique(_labels, node.Ref()); }
void UiSystem::RemoveLabel(Node& node) {
  // The node may hold another label that is still on.
  bool stillOn = false;
  node.ForEachComponent<TextLabel>([&](const TextLabel& label) { stillOn = stillOn || label.IsActiveAndEnabled(); });
  if (!stillOn) Remove(_labels, node.Ref());
}

const std::vector<const TextLabel*>& UiSystem::WorldLabels() const {
  std::vector<const TextLabel*>& labels = _worldLabels;
  labels.clear();
  for (NodeRef ref : _labels) {
    const Node* node = GetWorld().Resolve(ref);
    if (!node || node->IsDestroying() || !node->ActiveInHierarchy()) continue;
    if (node->GetComponentInParent<UiCanvas>(true)) continue;  // drawn with its canvas
    node->ForEachComponent<TextLabel>([&](const TextLabel& label) {
      if (label.Enabled()) labels.push_back(&label);
    });
  }
  return labels;
}

}  // namespace quiver
