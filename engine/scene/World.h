#pragma once
// World: everything the game runs in. It owns the scenes and their nodes, the clocks, the task
// list and the engine systems, and runs one frame in a fixed order:
//
//   Frame(realDelta)
//     0. clocks advance (game delta = real delta, clamped, times the time scale)
//     1. BeginFrame of systems ............ input is latched for the frame
//     2. scene operations ................. loads and unloads queued on earlier frames complete
//     3. PhysicsStep of systems ........... trigger enter / stay / exit
//     4. Start of components not started yet, then Update of every active, enabled component
//     5. tasks ............................ each running task is stepped once
//     6. TweenStep of systems ............. tweens and delayed calls
//     7. LateUpdate of components, then AfterLateUpdate of systems (camera brain)
//     8. destruction safe point ........... nodes destroyed during the frame go, then EndFrame
//   The host renders after Frame returns.
//
// While a scene or a template is being built, its components do not wake; they wake together when
// the build ends (so every Awake of a scene runs before any of its Starts).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorldSystem.h"
#include "engine/task/TaskScheduler.h"

namespace quiver {

// A template (prefab): a function that fills a fresh node with components and children. Kept by
// the one component that builds copies of it; moved, never copied.
using Template = Callback<void(Node& root)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // -- the frame --
  void Frame(float realDeltaSeconds);
  [[nodiscard]] const Time& GetTime() const { return _time; }
  void SetTimeScale(float scale) { _time.TimeScale = scale < 0.0f ? 0.0f : scale; }
  void SetTargetFrameRate(int fps) { _time.TargetFrameRate = fps; }
  [[nodiscard]] bool InFrame() const { return _inFrame; }
  // Goes up whenever the node tree changes shape: a node created, moved to another parent, switched
  // on or off, destroyed; a component added, enabled or disabled. What is worked out from the tree
  // (the interface's layout) can be kept while it stays the same.
  [[nodiscard]] uint64_t StructureStamp() const { return _structureStamp; }
  void NoteStructureChange() { ++_structureStamp; }
  // This world's own number, never given to another world of the run: a new world may take a
  // gone one's address and reach its stamps, and what was kept from the old one must not pass
  // for the new one's.
  [[nodiscard]] uint64_t Serial() const { return _serial; }

  // -- scenes and nodes --
  [[nodiscard]] SceneManager& Scenes() { return _scenes; }
  [[nodiscard]] const SceneManager& Scenes() const { return _scenes; }
  // A new top-level node of the active scene (parent == nullptr), or a child of parent.
  Node& CreateNode(std::string name = "Node", Node* parent = nullptr);
  // Builds a copy of the template under parent (nullptr: top level of the active scene). With
  // worldPositionStays the template's own placement is taken as a world placement.
  Node& Instantiate(const Template& build, Node* parent = nullptr, bool worldPositionStays = false,
                    std::string name = "Node");
  [[nodiscard]] Node* Resolve(NodeRef ref) const {
    // Inline: the tweens resolve their target every frame.
    if (ref.Slot == 0 || ref.Slot >= _slots.size()) return nullptr;
    const Slot& slot = _slots[ref.Slot];
    return slot.generation == ref.Generation ? slot.node : nullptr;
  }

  // -- look-ups over the loaded scenes, in load order then hierarchy order --
  [[nodiscard]] Node* FindWithTag(std::string_view tag) const;  // first active node with the tag
  [[nodiscard]] std::vector<Node*> FindAllWithTag(std::string_view tag) const;
  [[nodiscard]] Node* FindByName(std::string_view name) const;  // first active node with the name
  template <class T>
  [[nodiscard]] T* FindObjectOfType() const {
    // Some ask every frame (a camera's followers): the answer holds while the tree keeps its shape.
    const ComponentType* type = TypeOf<T>();
    for (TypeLookup& kept : _typeLookups) {
      if (kept.Type == type) {
        if (kept.Stamp != _structureStamp) {
          kept.Found = WalkForType<T>();
          kept.Stamp = _structureStamp;
        }
        return static_cast<T*>(kept.Found);
      }
    }
    T* found = WalkForType<T>();
    if (_typeLookups.size() < MAX_TYPE_LOOKUPS) _typeLookups.push_back({type, _structureStamp, found});
    return found;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> all;
    for (int i = 0; i < _scenes.LoadedSceneCount(); ++i) {
      for (T* t : _scenes.LoadedSceneAt(i).Root().GetComponentsInChildren<T>(false)) all.push_back(t);
    }
    return all;
  }

  // -- tasks and systems --
  [[nodiscard]] TaskScheduler& Tasks() { return _tasks; }
  template <class T>
  T& GetSystem() {
    if (WorldSystem* found = SystemFor(SystemKey<T>())) return static_cast<T&>(*found);
    T* system = new T(*this);
    AddSystem(SystemKey<T>(), std::unique_ptr<WorldSystem>(system));
    return *system;
  }
  template <class T>
  [[nodiscard]] T* FindSystem() const {
    return static_cast<T*>(SystemFor(SystemKey<T>()));
  }

  // -- the application's notifications (from the host) --
  void NotifyApplicationQuit();
  void NotifyApplicationPause(bool paused);

  // -- internal, for Node, Component and SceneManager --
  void BeginBuild() { ++_buildDepth; }
  void EndBuild(Node& root);
  [[nodiscard]] bool Building() const { return _buildDepth > 0; }
  void ApplyActivation(Node& root);
  void SyncComponent(Component& component);  // wake, enable or disable it to match its node
  void ScheduleDestroy(Node& node);
  void DestroyNow(Node& node);                     // tears the subtree down at once (scene unload, World teardown)
  [[nodiscard]] Node& Limbo() { return *_limbo; }  // holds nodes while they are built

 private:
  friend class Node;
  friend class Component;
  friend class Scene;

  // One address per system class, without run-time type information.
  template <class T>
  static const void* SystemKey() {
    static const char key = 0;
    return &key;
  }

  struct Slot {
    Node* node = nullptr;
    uint32_t generation = 1;
  };

  struct TagLookup {
    std::string Tag;
    uint64_t Stamp = 0;
    Node* Found = nullptr;
  };
  static constexpr size_t MAX_TAG_LOOKUPS = 32;
  struct TypeLookup {
    const ComponentType* Type = nullptr;
    uint64_t Stamp = 0;
    Component* Found = nullptr;
  };
  static constexpr size_t MAX_TYPE_LOOKUPS = 32;
  template <class T>
  [[nodiscard]] T* WalkForType() const {
    for (int i = 0; i < _scenes.LoadedSceneCount(); ++i) {
      if (T* t = _scenes.LoadedSceneAt(i).Root().GetComponentInChildren<T>(false)) return t;
    }
    return nullptr;
  }

  [[nodiscard]] Node* WalkForTag(std::string_view tag) const;
  std::unique_ptr<Node> NewNode(Scene* scene, std::string name);
  Scene& EnsureActiveScene();
  void RegisterComponent(Component& component);
  void QueueStart(Component& component);
  void ReleaseNode(Node& node);
  [[nodiscard]] WorldSystem* SystemFor(const void* type) const;  // nullptr when there is none yet
  void AddSystem(const void* type, std::unique_ptr<WorldSystem> system);
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  // One walk of Update or LateUpdate over the components still to visit; a component found to have
  // no such step of its own is marked PassBy and leaves the walk after it.
  template <void (Component::*Step)(), bool Component::*NoStep, uint8_t PassBy>
  void RunWalk(std::vector<uint32_t>& walk, bool& prune);
  void FlushDestroyed();
  void CompactComponents();
  void RebuildWalks();

  Time _time;
  bool _inFrame = false;
  uint64_t _structureStamp = 0;
  uint64_t _serial = 0;
  int _buildDepth = 0;
  SceneManager _scenes;
  TaskScheduler _tasks;
  std::unique_ptr<Node> _limbo;

  std::vector<Slot> _slots;
  std::vector<uint32_t> _freeSlots;
  std::vector<Component*> _components;  // update order (creation order); null where destroyed
  // Beside each of them: the phases it has shown it has no step for (Component.h), so the walks
  // pass it by without reading it.
  static constexpr uint8_t PASS_BY_UPDATE = 1;
  static constexpr uint8_t PASS_BY_LATE_UPDATE = 2;
  std::vector<uint8_t> _passBy;
  // The places in _components each phase still visits (those not passed by), in update order: a
  // frame walks these instead of every component. Entries passed by during a walk leave after it;
  // after a compaction they are made afresh.
  std::vector<uint32_t> _updateWalk;
  std::vector<uint32_t> _lateUpdateWalk;
  bool _updateWalkPrune = false;
  bool _lateUpdateWalkPrune = false;
  size_t _nullComponents = 0;
  std::vector<Component*> _startQueue;
  std::vector<NodeRef> _destroyQueue;
  mutable std::vector<TagLookup> _tagLookups;  // FindWithTag's answers, as of a StructureStamp
  mutable std::vector<TypeLookup> _typeLookups;  // FindObjectOfType's, the same way

  std::vector<std::unique_ptr<WorldSystem>> _systems;            // in Order()
  std::vector<WorldSystem*> _systemOrder;                        // the same, as the hooks walk them
  // By SystemKey, in the order they were added: a game has a dozen systems, and a look-up goes
  // through them faster than it would hash (and pulls no hashing code into the page).
  struct SystemByType {
    const void* Type = nullptr;
    WorldSystem* System = nullptr;
  };
  std::vector<SystemByType> _systemsByType;
  std::vector<std::vector<WorldSystem*>> _systemWalks;           // the lists hooks walk, one per depth of nesting
  size_t _systemWalkDepth = 0;
  std::vector<std::vector<NodeRef>> _activationWalks;  // ApplyActivation's snapshots, by depth
  size_t _activationDepth = 0;
};

}  // namespace quiver
