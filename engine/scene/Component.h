#pragma once
// Component: behaviour attached to a Node. The World calls its steps; a component never calls them
// itself. Steps, in the order they run:
//
//   Awake()        once, when its node is first active in hierarchy (at once for a node created
//                  active outside a scene build; after the whole scene or template is built otherwise)
//   OnEnable()     each time it becomes active in hierarchy and enabled (right after Awake the first time)
//   Start()        once, before its first Update: at the start of the next update phase, so after
//                  the Awake of everything loaded with it
//   Update()       every frame while active and enabled, after physics, before tasks
//   LateUpdate()   every frame after tasks and tweens (cameras follow here)
//   OnDisable()    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy()    once, when its node is destroyed, if it was ever awake
//
// Trigger notifications come during the physics step with the other shape; the application's quit
// and pause notifications come from the host.
//
// A class that does not override Update or LateUpdate is not called for it: AddComponent sees that
// no class below Component declares the step, and the empty step here, should it run anyway, tells
// the World to pass the component by from then on. So a subclass never calls Component::Update()
// or Component::LateUpdate() itself.

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Time.h"
#include "engine/scene/ComponentType.h"
#include "engine/task/Task.h"

namespace quiver {

class Node;
class World;
class Collider;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] Node& GetNode() const { return *_node; }
  [[nodiscard]] World& GetWorld() const;
  [[nodiscard]] const Time& GetTime() const;

  [[nodiscard]] bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool IsActiveAndEnabled() const;
  [[nodiscard]] bool IsAwake() const { return _awake; }
  [[nodiscard]] bool IsStarted() const { return _started; }
  [[nodiscard]] bool IsDestroyed() const { return _destroyed; }
  // The type it was added as (see ComponentType.h).
  [[nodiscard]] const ComponentType* Type() const { return _type; }
  // Which trigger steps its class declares (TRIGGER_ENTER, TRIGGER_STAY, TRIGGER_EXIT together):
  // the physics step does not call the empty ones here.
  static constexpr uint8_t TRIGGER_ENTER = 1;
  static constexpr uint8_t TRIGGER_STAY = 2;
  static constexpr uint8_t TRIGGER_EXIT = 4;
  [[nodiscard]] uint8_t TriggerSteps() const { return _triggerSteps; }

  // Runs the task at once up to its first wait, then once per frame in the task phase. It stops
  // when it ends, when stopped, or when this component's node is deactivated or destroyed.
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle handle);
  void StopAllTasks();

  // -- steps (see above) --
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { _noUpdate = true; }
  virtual void LateUpdate() { _noLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // -- notifications --
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class Node;
  friend class World;

  Node* _node = nullptr;
  const ComponentType* _type = nullptr;
  bool _enabled = true;
  bool _awake = false;
  bool _enableCalled = false;  // OnEnable ran and its OnDisable has not yet
  bool _started = false;
  bool _destroyed = false;
  bool _noUpdate = false;      // its class has no Update of its own
  bool _noLateUpdate = false;  // nor LateUpdate
  uint8_t _triggerSteps = TRIGGER_ENTER | TRIGGER_STAY | TRIGGER_EXIT;
  size_t _worldIndex = 0;  // place in the World's update list
};

// The component as a T when a look-up for T finds it (see ComponentType.h), else nullptr; its
// being destroyed does not matter here.
template <class T>
[[nodiscard]] T* ComponentCast(Component* c) {
  static_assert(std::is_base_of_v<Component, T>);
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const bool found = IsOfType(c->Type(), TypeOf<T>());
#if defined(QUIVER_CHECK_LOOKUPS) || (!defined(NDEBUG) && defined(__GXX_RTTI))
    // A class looked up through a base that does not declare itself (see ComponentType.h).
    assert(found == (dynamic_cast<T*>(c) != nullptr) && "declare the base with QUIVER_LOOKUP_BASE");
#endif
    return found ? static_cast<T*>(c) : nullptr;
  }
}
template <class T>
[[nodiscard]] const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace quiver
