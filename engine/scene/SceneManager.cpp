/*
 * Turns load and unload requests into queued operations and carries them out in order when
 * World::Frame reaches its scene phase. Each operation shares a small state block with the handle
 * returned to the caller, who polls it. A load lists the scene, runs its builder with waking held
 * back, then lets the components wake. An unload destroys the nodes while the scene is still
 * listed, then drops it.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

SceneManager::SceneManager(World& world) : _world(world) {}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) { _build = std::move(scenes); }

std::string SceneManager::SceneNameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) return "";
  return _build[static_cast<size_t>(buildIndex)].Name;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < _build.size(); ++i) {
    if (_build[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

SceneOperation SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = BuildIndexOf(name);
  // An unknown name is still queued, as -1, so the caller gets a valid handle that turns done and
  // failed in the scene phase.
  if (index < 0) Log::Error("Scene \"", name, "\" is not in the build list; add it to the build list to load it");
  return Queue(Kind::LoadAdditive, index);
}

SceneOperation SceneManager::UnloadSceneAsync(int buildIndex) { return Queue(Kind::Unload, buildIndex); }

SceneOperation SceneManager::LoadScene(int buildIndex) { return Queue(Kind::LoadSingle, buildIndex); }

SceneOperation SceneManager::Queue(Kind kind, int buildIndex) {
  SceneOperation op;
  op._state = std::make_shared<SceneOperation::State>();
  _pending.push_back({kind, buildIndex, op._state});
  return op;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  if (!scene._loaded) return false;
  _active = &scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : _loaded) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (const auto& s : _loaded) {
    if (s->BuildIndex() == buildIndex) return s.get();
  }
  return nullptr;
}

void SceneManager::ProcessOperations() {
  // Only what was queued before this phase began; what its wake-up steps queue waits a frame.
  if (_pending.empty()) return;  // the usual frame: nothing to set up
  // Walking a separate vector keeps p valid when a builder or handler queues more and _pending
  // reallocates.
  std::vector<Pending> now;
  now.swap(_pending);
  for (Pending& p : now) {
    switch (p.kind) {
      case Kind::LoadAdditive:
        Load(p.buildIndex, *p.state);
        break;
      case Kind::LoadSingle:
        while (!_loaded.empty()) Unload(*_loaded.back());
        Load(p.buildIndex, *p.state);
        if (!p.state->failed && !_loaded.empty()) _active = _loaded.back().get();
        break;
      case Kind::Unload:
        if (Scene* scene = GetSceneByBuildIndex(p.buildIndex)) {
          Unload(*scene);
        } else {
          Log::Error("Cannot unload build index ", p.buildIndex, ": no loaded scene has it");
          p.state->failed = true;
        }
        break;
    }
    // Set last, and on failure too: the new scene's Awake and OnEnable still see IsDone as false.
    p.state->done = true;
  }
}

void SceneManager::Load(int buildIndex, SceneOperation::State& state) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
    if (buildIndex >= SceneCountInBuild())
      Log::Error("Cannot load build index ", buildIndex, ": the build has ", SceneCountInBuild(), " scenes");
    state.failed = true;
    return;
  }
  const SceneDefinition& def = _build[static_cast<size_t>(buildIndex)];
  _loaded.push_back(std::make_unique<Scene>(_world, def.Name, buildIndex));
  Scene& scene = *_loaded.back();
  _world.NoteStructureChange();
  // Must precede the builder: with no active scene, World::CreateNode without a parent would open
  // an untitled one.
  if (!_active) _active = &scene;
  _world.BeginBuild();
  if (def.Build) def.Build(scene);
  // Set before EndBuild wakes the components, so their Awake can already pass this scene to
  // SetActiveScene.
  scene._loaded = true;
  _world.EndBuild(scene.Root());
}

void SceneManager::Unload(Scene& scene) {
  scene._loaded = false;
  _world.DestroyNow(scene.Root());
  auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == &scene; });
  // Ownership moves out first so the destructor, which calls into the World again, runs only after
  // _loaded and _active have let go of the scene.
  std::unique_ptr<Scene> owned = std::move(*it);
  _loaded.erase(it);
  _world.NoteStructureChange();
  // The oldest remaining scene takes over: with A, B and C loaded and A active, unloading A
  // activates B.
  if (_active == &scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
  owned.reset();
}

void SceneManager::UnloadAllNow() {
  while (!_loaded.empty()) Unload(*_loaded.back());
  // Operations dropped here never turn done.
  _pending.clear();
}

}  // namespace quiver
