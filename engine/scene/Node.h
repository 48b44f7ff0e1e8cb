#pragma once
// Node: one object of a scene. It has a name, a tag, an own active flag, a local placement relative
// to its parent, its components and its children (it owns both).
//
// Active in hierarchy = its own flag and every ancestor's flag are on. Only nodes active in
// hierarchy take part in look-ups, updates and physics.
//
// Destroy() is deferred: the node and its subtree go at the end of the frame (a safe point), after
// OnDisable and OnDestroy of their components. Hold a NodeRef, not a Node*, across frames when the
// node may be destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"

namespace quiver {

class Scene;
class World;

class Node {
 public:
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // -- identity --
  [[nodiscard]] const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag);
  void SetTag(const char* tag);
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
  [[nodiscard]] NodeRef Ref() const { return _ref; }
  [[nodiscard]] World& GetWorld() const { return *_world; }
  [[nodiscard]] Scene* GetScene() const { return _scene; }

  // -- activation --
  [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  void SetActive(bool active);
  [[nodiscard]] bool IsDestroying() const { return _destroying; }
  void Destroy();

  // -- hierarchy --
  // The parent node, or nullptr for a root node of its scene.
  [[nodiscard]] Node* Parent() const;
  [[nodiscard]] size_t ChildCount() const { return _children.size(); }
  [[nodiscard]] Node& Child(size_t index) const { return *_children[index]; }
  [[nodiscard]] int SiblingIndex() const;
  Node& CreateChild(std::string name = "Node");
  // A name written in the code: its text is made once, in here, not at every call.
  Node& CreateChild(const char* name);
  // Moves this node under parent (nullptr: to the root of its scene). With worldPositionStays the
  // node keeps its world placement; otherwise it keeps its local one.
  void SetParent(Node* parent, bool worldPositionStays = true);
  // The first descendant (depth first, parent before children) with this name; a path "a/b/c"
  // walks children by name step by step.
  [[nodiscard]] Node* Find(std::string_view nameOrPath) const;
  [[nodiscard]] bool IsDescendantOf(const Node& ancestor) const;

  // -- placement --
  [[nodiscard]] Vec3 LocalPosition() const { return _localPosition; }
  [[nodiscard]] Quat LocalRotation() const { return _localRotation; }
  [[nodiscard]] Vec3 LocalScale() const { return _localScale; }
  void SetLocalPosition(Vec3 position);
  // One coordinate of the local position (0 x, 1 y, 2 z), the other two left as they are: the same
  // as SetLocalPosition with that coordinate replaced (a wiggle moves one axis of each arrow).
  void SetLocalCoordinate(int axis, float value);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

  [[nodiscard]] Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
  [[nodiscard]] Quat Rotation() const;
  [[nodiscard]] Vec3 LossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation);

  // Inline while it holds (most asks in a frame), worked out anew out of line.
  [[nodiscard]] const Mat4& LocalToWorld() const { return _worldDirty ? BuildLocalToWorld() : _localToWorld; }
  // Goes up with every change of the local placement (even to the same value): kept beside what
  // was worked out from it, it tells whether that still holds.
  [[nodiscard]] const uint32_t& PlacementStamp() const { return _placementStamp; }
  // Goes up each time the world placement is worked out anew (after a change of this node's or an
  // ancestor's placement): an unchanged number means an unchanged LocalToWorld().
  [[nodiscard]] uint32_t WorldStamp() const {
    static_cast<void>(LocalToWorld());
    return _worldStamp;
  }
  [[nodiscard]] Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
  [[nodiscard]] Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  [[nodiscard]] Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  // -- components --
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    T* component = new T(std::forward<Args>(args)...);
    Adopt(*component, TypeOf<T>(), NoStepsOf<T>());
    return *component;
  }

  // The first component found by a look-up for T (T itself or a class below a declared look-up
  // base, see ComponentType.h), or nullptr.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : _components) {
      if (!c->_destroyed && Is<T>(*c)) return static_cast<T*>(c.get());
    }
    return nullptr;
  }

  // Calls visit(T&) for each of them, in order, without gathering them first (the frame's form).
  // visit may not add or remove components of this node.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (const auto& c : _components) {
      if (!c->_destroyed && Is<T>(*c)) visit(*static_cast<T*>(c.get()));
    }
  }

  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    ForEachComponent<T>([&](T& t) { found.push_back(&t); });
    return found;
  }

  // This node and its descendants in hierarchy order (depth first, parent before children,
  // siblings in order). Without includeInactive, nodes not active in hierarchy are skipped.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    WalkOutOfLine(includeInactive, [&](const Node& n) {
      found = n.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }

  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    ForEachComponentInChildren<T>(includeInactive, [&](T& t) { found.push_back(&t); });
    return found;
  }

  // The same order as GetComponentsInChildren, visited in place: visit may not add, remove or
  // reparent nodes or components below this node.
  template <class T, class Visit>
  void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
    WalkOutOfLine(includeInactive, [&](const Node& n) {
      n.ForEachComponent<T>(visit);
      return true;
    });
  }

  // This node, then its ancestors. Without includeInactive, nodes not active in hierarchy are skipped.
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const {
    for (const Node* n = this; n; n = n->Parent()) {
      if (!includeInactive && !n->ActiveInHierarchy()) continue;
      if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Visits this node and its descendants in hierarchy order until visit returns false. Without
  // includeInactive, inactive subtrees are skipped whole. Returns false if stopped early.
  // Walk builds the visit into a walk of its own, for the walks every frame makes (the draw list);
  // WalkOutOfLine, for the rest, shares one walk with every visit, each reached through a plain
  // function and its address.
  template <class Visit>
  bool Walk(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    return WalkFrom(includeInactive, visit);
  }
  template <class Visit>
  bool WalkOutOfLine(bool includeInactive, Visit&& visit) const {
    using Held = std::remove_reference_t<Visit>;
    return WalkVisiting(
        includeInactive, [](void* held, const Node& n) -> bool { return (*static_cast<Held*>(held))(n); },
        const_cast<void*>(static_cast<const void*>(&visit)));
  }

 private:
  friend class World;
  friend class Scene;

  Node(World& world, Scene* scene, std::string name);

  template <class T>
  [[nodiscard]] static bool Is(const Component& c) {
    return ComponentCast<T>(&c) != nullptr;
  }

  template <class Visit>
  bool WalkFrom(bool includeInactive, Visit& visit) const {
    if (!visit(*this)) return false;
    for (size_t i = 0; i < _children.size(); ++i) {
      const Node& child = *_children[i];
      if (!includeInactive && !child._activeSelf) continue;
      if (!child.WalkFrom(includeInactive, visit)) return false;
    }
    return true;
  }

  using Visitor = bool (*)(void* held, const Node& node);
  bool WalkVisiting(bool includeInactive, Visitor visit, void* held) const;
  bool WalkVisitingFrom(bool includeInactive, Visitor visit, void* held) const;

  // The steps a class declares no form of (the member found is Component's): the frame passes
  // its components by from the start, without reading them.
  static constexpr uint8_t NO_UPDATE = 1;
  static constexpr uint8_t NO_LATE_UPDATE = 2;
  static constexpr uint8_t NO_TRIGGER_ENTER = 4;
  static constexpr uint8_t NO_TRIGGER_STAY = 8;
  static constexpr uint8_t NO_TRIGGER_EXIT = 16;
  template <class T>
  static constexpr uint8_t NoStepsOf() {
    using TriggerStep = void (Component::*)(Collider&);
    return static_cast<uint8_t>((std::is_same_v<decltype(&T::Update), void (Component::*)()> ? NO_UPDATE : 0) |
                                (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? NO_LATE_UPDATE : 0) |
                                (std::is_same_v<decltype(&T::OnTriggerEnter), TriggerStep> ? NO_TRIGGER_ENTER : 0) |
                                (std::is_same_v<decltype(&T::OnTriggerStay), TriggerStep> ? NO_TRIGGER_STAY : 0) |
                                (std::is_same_v<decltype(&T::OnTriggerExit), TriggerStep> ? NO_TRIGGER_EXIT : 0));
  }
  // Takes ownership of a new component of this type and attaches it.
  void Adopt(Component& component, const ComponentType* type, uint8_t noSteps);
  void MarkWorldDirty();
  const Mat4& BuildLocalToWorld() const;
  void BuildLocalMatrix() const;
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<Node> DetachFromParent();

  World* _world;
  Scene* _scene;
  NodeRef _ref;
  std::string _name;
  std::string _tag;
  bool _activeSelf = true;
  bool _isSceneRoot = false;  // the hidden root that owns a scene's top-level nodes
  bool _destroying = false;
  mutable bool _activeInHierarchy = true;      // as of _activeStamp
  mutable uint64_t _activeStamp = UINT64_MAX;  // the World's StructureStamp then (none yet)

  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;

  Vec3 _localPosition{0.0f};
  Quat _localRotation = QuatIdentity();
  Vec3 _localScale{1.0f};
  uint32_t _placementStamp = 0;
  mutable Mat4 _localToWorld{1.0f};
  mutable Mat4 _localMatrix{1.0f};  // position, rotation and scale alone
  mutable bool _localMatrixDirty = true;
  // Rotation or scale changed since _localMatrix was last built in full (a wiggling arrow only
  // moves): while clear, a move rewrites the translation column alone (see BuildLocalMatrix).
  mutable bool _localTurnDirty = true;
  mutable uint8_t _localSigns = 0;  // the position's sign bits when last built in full
  mutable bool _worldDirty = true;  // when set, every descendant is dirty too
  mutable uint32_t _worldStamp = 0;
};

}  // namespace quiver
