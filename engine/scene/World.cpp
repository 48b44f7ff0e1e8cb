#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace quiver {

World::World() : _scenes(*this), _tasks(*this) {
  static std::atomic<uint64_t> worlds{0};
  _serial = ++worlds;
  _slots.resize(1);  // slot 0 is never handed out
  _limbo = NewNode(nullptr, "<limbo>");
}

World::~World() {
  _scenes.UnloadAllNow();
  if (_limbo) {
    DestroyNow(*_limbo);
    _limbo.reset();
  }
  _systemsByType.clear();
  _systemOrder.clear();
  _systems.clear();
}

// [SECTION] the frame

void World::Frame(float realDeltaSeconds) {
  assert(!_inFrame && "World::Frame is not reentrant");
  _inFrame = true;

  const float real = realDeltaSeconds < 0.0f ? 0.0f : realDeltaSeconds;
  const float clamped = std::min(real, _time.MaximumDeltaTime);
  _time.UnscaledDeltaTime = real;
  _time.DeltaTime = clamped * _time.TimeScale;
  _time.RealTime += static_cast<double>(real);
  _time.GameTime += static_cast<double>(_time.DeltaTime);
  ++_time.FrameCount;

  ForEachSystem([](WorldSystem& s) { s.BeginFrame(); });
  _scenes.ProcessOperations();
  ForEachSystem([](WorldSystem& s) { s.PhysicsStep(); });
  RunStarts();
  RunUpdates();
  _tasks.StepAll();
  ForEachSystem([](WorldSystem& s) { s.TweenStep(); });
  RunLateUpdates();
  ForEachSystem([](WorldSystem& s) { s.AfterLateUpdate(); });
  FlushDestroyed();
  ForEachSystem([](WorldSystem& s) { s.EndFrame(); });
  CompactComponents();

  _inFrame = false;
}

void World::RunStarts() {
  // Starts may enable more components; those start in this same pass, before any Update.
  for (size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = _startQueue[i];
    if (!c || c->_destroyed || c->_started || !c->_enableCalled) continue;
    c->_started = true;
    c->Start();
  }
  _startQueue.clear();
}

template <void (Component::*Step)(), bool Component::*NoStep, uint8_t PassBy>
void World::RunWalk(std::vector<uint32_t>& walk, bool& prune) {
  const size_t count = walk.size();  // components added during the walk first step next frame
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = walk[k];
    Component* c = _components[i];
    if (!c || !c->_started || !c->_enableCalled || c->_destroyed) continue;
    (c->*Step)();
    if (c->*NoStep && _components[i] == c) {
      _passBy[i] |= PassBy;
      prune = true;
    }
  }
  if (prune) {
    prune = false;
    std::erase_if(walk, [&](uint32_t i) { return (_passBy[i] & PassBy) != 0; });
  }
}

void World::RunUpdates() {
  RunWalk<&Component::Update, &Component::_noUpdate, PASS_BY_UPDATE>(_updateWalk, _updateWalkPrune);
}

void World::RunLateUpdates() {
  RunWalk<&Component::LateUpdate, &Component::_noLateUpdate, PASS_BY_LATE_UPDATE>(_lateUpdateWalk,
                                                                                 _lateUpdateWalkPrune);
}

void World::RebuildWalks() {
  _updateWalk.clear();
  _lateUpdateWalk.clear();
  for (size_t i = 0; i < _passBy.size(); ++i) {
    if (!(_passBy[i] & PASS_BY_UPDATE)) _updateWalk.push_back(static_cast<uint32_t>(i));
    if (!(_passBy[i] & PASS_BY_LATE_UPDATE)) _lateUpdateWalk.push_back(static_cast<uint32_t>(i));
  }
}

// [SECTION] nodes

std::unique_ptr<Node> World::NewNode(Scene* scene, std::string name) {
  std::unique_ptr<Node> node(new Node(*this, scene, std::move(name)));
  uint32_t slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(_slots.size());
    _slots.push_back({});
  }
  _slots[slot].node = node.get();
  node->_ref = NodeRef{slot, _slots[slot].generation};
  return node;
}

Node& World::CreateNode(std::string name, Node* parent) {
  Node* target = parent ? parent : &EnsureActiveScene().Root();
  std::unique_ptr<Node> owned = NewNode(target->_scene, std::move(name));
  Node& node = *owned;
  node._parent = target;
  target->_children.push_back(std::move(owned));
  NoteStructureChange();
  if (!Building()) ApplyActivation(node);
  return node;
}

Node& World::Instantiate(const Template& build, Node* parent, bool worldPositionStays, std::string name) {
  BeginBuild();
  Node& root = CreateNode(std::move(name), _limbo.get());
  if (build) build(root);
  Node* target = parent ? parent : &EnsureActiveScene().Root();
  // Limbo sits at the origin, so the template's own placement reads as a world placement.
  root.SetParent(target, worldPositionStays);
  EndBuild(root);
  return root;
}

Scene& World::EnsureActiveScene() {
  if (Scene* active = _scenes.GetActiveScene()) return *active;
  // Nothing is loaded (tests, tools): objects go into an untitled scene, as in an empty editor.
  _scenes._loaded.push_back(std::make_unique<Scene>(*this, "Untitled", -1));
  Scene& untitled = *_scenes._loaded.back();
  untitled._loaded = true;
  _scenes._active = &untitled;
  return untitled;
}

void World::ReleaseNode(Node& node) {
  Slot& slot = _slots[node._ref.Slot];
  if (slot.node != &node) return;
  slot.node = nullptr;
  ++slot.generation;
  _freeSlots.push_back(node._ref.Slot);
}

// [SECTION] look-ups

Node* World::FindWithTag(std::string_view tag) const {
  // The game asks for the same few tags every frame: the answer holds while the tree keeps its shape.
  for (TagLookup& kept : _tagLookups) {
    if (kept.Tag == tag) {
      if (kept.Stamp != _structureStamp) {
        kept.Found = WalkForTag(tag);
        kept.Stamp = _structureStamp;
      }
      return kept.Found;
    }
  }
  Node* found = WalkForTag(tag);
  if (_tagLookups.size() < MAX_TAG_LOOKUPS) _tagLookups.push_back({std::string(tag), _structureStamp, found});
  return found;
}

Node* World::WalkForTag(std::string_view tag) const {
  for (int i = 0; i < _scenes.LoadedSceneCount(); ++i) {
    Node* found = nullptr;
    _scenes.LoadedSceneAt(i).Root().WalkOutOfLine(false, [&](const Node& n) {
      if (!n._isSceneRoot && n._tag == tag) {
        found = const_cast<Node*>(&n);
        return false;
      }
      return true;
    });
    if (found) return found;
  }
  return nullptr;
}

std::vector<Node*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Node*> all;
  for (int i = 0; i < _scenes.LoadedSceneCount(); ++i) {
    _scenes.LoadedSceneAt(i).Root().WalkOutOfLine(false, [&](const Node& n) {
      if (!n._isSceneRoot && n._tag == tag) all.push_back(const_cast<Node*>(&n));
      return true;
    });
  }
  return all;
}

Node* World::FindByName(std::string_view name) const {
  for (int i = 0; i < _scenes.LoadedSceneCount(); ++i) {
    Node* found = nullptr;
    _scenes.LoadedSceneAt(i).Root().WalkOutOfLine(false, [&](const Node& n) {
      if (!n._isSceneRoot && n._name == name) {
        found = const_cast<Node*>(&n);
        return false;
      }
      return true;
    });
    if (found) return found;
  }
  return nullptr;
}

// [SECTION] component life

void World::RegisterComponent(Component& component) {
  const auto index = static_cast<uint32_t>(_components.size());
  component._worldIndex = index;
  _components.push_back(&component);
  _passBy.push_back(static_cast<uint8_t>((component._noUpdate ? PASS_BY_UPDATE : 0) |
                                         (component._noLateUpdate ? PASS_BY_LATE_UPDATE : 0)));
  if (!component._noUpdate) _updateWalk.push_back(index);
  if (!component._noLateUpdate) _lateUpdateWalk.push_back(index);
  if (!Building()) SyncComponent(component);
}

void World::QueueStart(Component& component) { _startQueue.push_back(&component); }

void World::SyncComponent(Component& c) {
  if (c._destroyed) return;
  Node& node = *c._node;
  if (!node.ActiveInHierarchy()) {
    if (c._enableCalled) {
      c._enableCalled = false;
      c.OnDisable();
    }
    _tasks.DropTasksOf(c);
    return;
  }
  if (!c._awake) {
    c._awake = true;
    c.Awake();
    if (c._destroyed) return;
  }
  const bool shouldEnable = c._enabled && node.ActiveInHierarchy();
  if (shouldEnable && !c._enableCalled) {
    c._enableCalled = true;
    if (!c._started) QueueStart(c);
    c.OnEnable();
  } else if (!shouldEnable && c._enableCalled) {
    c._enableCalled = false;
    c.OnDisable();
  }
}

void World::ApplyActivation(Node& root) {
  // Snapshot first: a step may add, move or deactivate nodes; each component is then checked
  // against its node's state at the moment its turn comes.
  // The snapshots are kept from call to call (one per depth, as a step may switch nodes again).
  const size_t depth = _activationDepth++;
  if (_activationWalks.size() <= depth) _activationWalks.emplace_back();
  _activationWalks[depth].clear();
  root.WalkOutOfLine(true, [&](const Node& n) {
    _activationWalks[depth].push_back(n._ref);
    return true;
  });
  for (size_t k = 0; k < _activationWalks[depth].size(); ++k) {
    Node* n = Resolve(_activationWalks[depth][k]);
    if (!n) continue;
    const size_t count = n->_components.size();
    for (size_t i = 0; i < count && i < n->_components.size(); ++i) SyncComponent(*n->_components[i]);
  }
  --_activationDepth;
}

void World::EndBuild(Node& root) {
  assert(_buildDepth > 0);
  static thread_local std::vector<NodeRef> built;  // roots finished inside an outer build
  built.push_back(root._ref);
  if (--_buildDepth > 0) return;
  std::vector<NodeRef> roots;
  roots.swap(built);
  for (NodeRef ref : roots) {
    if (Node* n = Resolve(ref)) ApplyActivation(*n);
  }
}

// [SECTION] destruction

void World::ScheduleDestroy(Node& node) {
  if (node._destroying || node._isSceneRoot) return;
  NoteStructureChange();
  node.WalkOutOfLine(true, [](const Node& n) {
    const_cast<Node&>(n)._destroying = true;
    return true;
  });
  _destroyQueue.push_back(node._ref);
}

void World::FlushDestroyed() {
  while (!_destroyQueue.empty()) {
    std::vector<NodeRef> batch;
    batch.swap(_destroyQueue);
    for (NodeRef ref : batch) {
      if (Node* n = Resolve(ref)) DestroyNow(*n);
    }
  }
}

void World::DestroyNow(Node& root) {
  // Components hear OnDisable, then OnDestroy, parent before children. Their handlers may add
  // nodes to the doomed subtree, so it is walked again until nothing new appears.
  NoteStructureChange();
  std::vector<Component*> tornDown;
  for (;;) {
    std::vector<Component*> batch;
    root.WalkOutOfLine(true, [&](const Node& n) {
      const_cast<Node&>(n)._destroying = true;
      for (const auto& c : n._components) {
        if (!c->_destroyed) batch.push_back(c.get());
      }
      return true;
    });
    if (batch.empty()) break;
    for (Component* c : batch) {
      c->_destroyed = true;  // no step of it runs from now on
      _tasks.DropTasksOf(*c);
    }
    for (Component* c : batch) {
      if (c->_enableCalled) {
        c->_enableCalled = false;
        c->OnDisable();
      }
    }
    for (Component* c : batch) {
      if (c->_awake) c->OnDestroy();
    }
    tornDown.insert(tornDown.end(), batch.begin(), batch.end());
  }
  for (Component* c : tornDown) {
    if (c->_worldIndex < _components.size() && _components[c->_worldIndex] == c) {
      _components[c->_worldIndex] = nullptr;
      ++_nullComponents;
    }
    std::replace(_startQueue.begin(), _startQueue.end(), c, static_cast<Component*>(nullptr));
  }
  root.WalkOutOfLine(true, [&](const Node& n) {
    ForEachSystem([&](WorldSystem& s) { s.OnNodeDestroyed(const_cast<Node&>(n)); });
    ReleaseNode(const_cast<Node&>(n));
    return true;
  });
  if (root._parent) {
    std::unique_ptr<Node> owned = root.DetachFromParent();
    owned.reset();
  }
  // A parentless root (a scene's hidden root, limbo) is owned by its scene or the World.
}

void World::CompactComponents() {
  if (_nullComponents == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < _components.size(); ++i) {
    if (!_components[i]) continue;
    _components[kept] = _components[i];
    _passBy[kept] = _passBy[i];
    _components[kept]->_worldIndex = kept;
    ++kept;
  }
  _components.resize(kept);
  _passBy.resize(kept);
  _nullComponents = 0;
  RebuildWalks();
}

// [SECTION] systems and notifications

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
  // A hook may create another system (a component's first OnEnable): walk a copy of the list, kept
  // from frame to frame so the walk allocates nothing (one list per depth, as hooks may nest).
  if (_systemWalks.size() <= _systemWalkDepth) _systemWalks.emplace_back();
  const size_t depth = _systemWalkDepth++;
  _systemWalks[depth].assign(_systemOrder.begin(), _systemOrder.end());
  // A nested walk may grow _systemWalks: index it afresh each time.
  for (size_t i = 0; i < _systemWalks[depth].size(); ++i) fn(*_systemWalks[depth][i]);
  --_systemWalkDepth;
}

WorldSystem* World::SystemFor(const void* type) const {
  for (const SystemByType& entry : _systemsByType) {
    if (entry.Type == type) return entry.System;
  }
  return nullptr;
}

void World::AddSystem(const void* type, std::unique_ptr<WorldSystem> system) {
  // GetSystem adds a class only when it has none, so each key appears once.
  _systemsByType.push_back({type, system.get()});
  const int order = system->Order();
  auto it = std::upper_bound(_systems.begin(), _systems.end(), order,
                             [](int o, const std::unique_ptr<WorldSystem>& s) { return o < s->Order(); });
  _systems.insert(it, std::move(system));
  _systemOrder.clear();
  for (auto& sys : _systems) _systemOrder.push_back(sys.get());
}

void World::NotifyApplicationQuit() {
  const std::vector<Component*> snapshot = _components;
  for (Component* c : snapshot) {
    if (c && !c->_destroyed && c->_awake && c->_node->ActiveInHierarchy()) c->OnApplicationQuit();
  }
}

void World::NotifyApplicationPause(bool paused) {
  const std::vector<Component*> snapshot = _components;
  for (Component* c : snapshot) {
    if (c && !c->_destroyed && c->_awake && c->_node->ActiveInHierarchy()) c->OnApplicationPause(paused);
  }
}

}  // namespace quiver
