#pragma once
// SceneManager: the build list and the loaded scenes.
//
// - The build list names every scene with a builder; its order is the build index.
// - LoadSceneAsync(name) loads additively: the scene is built in the scene phase of the next frame,
//   its components wake (Awake, OnEnable), and the operation reports done from then on; Start runs
//   in that same frame's update phase. The first scene loaded becomes the active scene.
// - UnloadSceneAsync(buildIndex) destroys that scene's nodes in the scene phase of the next frame.
// - LoadScene(buildIndex) (single mode) destroys every loaded scene and loads that one, on the next
//   frame's scene phase, and makes it active.
// Operations queued during a scene phase wait for the next frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/Scene.h"

namespace quiver {

class World;

struct SceneDefinition {
  std::string Name;
  // Creates the scene's nodes and components. Shared, so a build list can be written as a list in
  // braces (which is copied) and each builder still adds only its call to the program.
  SharedCallback<void(Scene&)> Build;
};

// A polled handle on an asynchronous scene operation.
class SceneOperation {
 public:
  SceneOperation() = default;
  [[nodiscard]] bool Valid() const { return static_cast<bool>(_state); }
  [[nodiscard]] bool IsDone() const { return _state && _state->done; }
  // Done, but it could not be carried out (unknown scene, scene not loaded); the log says why.
  [[nodiscard]] bool Failed() const { return _state && _state->failed; }

 private:
  friend class SceneManager;
  struct State {
    bool done = false;
    bool failed = false;
  };
  std::shared_ptr<State> _state;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // -- the build list --
  void SetBuildList(std::vector<SceneDefinition> scenes);
  [[nodiscard]] int SceneCountInBuild() const { return static_cast<int>(_build.size()); }
  [[nodiscard]] std::string SceneNameAt(int buildIndex) const;  // "" when out of range
  [[nodiscard]] int BuildIndexOf(std::string_view name) const;  // -1 when absent

  // -- operations --
  SceneOperation LoadSceneAsync(std::string_view name);
  SceneOperation UnloadSceneAsync(int buildIndex);
  SceneOperation LoadScene(int buildIndex);

  // -- loaded scenes --
  [[nodiscard]] Scene* GetActiveScene() const { return _active; }
  bool SetActiveScene(Scene& scene);
  [[nodiscard]] int LoadedSceneCount() const { return static_cast<int>(_loaded.size()); }
  [[nodiscard]] Scene& LoadedSceneAt(int i) const { return *_loaded[static_cast<size_t>(i)]; }
  [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
  [[nodiscard]] Scene* GetSceneByBuildIndex(int buildIndex) const;

  // Called by World::Frame in its scene phase.
  void ProcessOperations();
  // Tears every scene down (the World's destructor).
  void UnloadAllNow();

 private:
  friend class World;
  enum class Kind { LoadAdditive, Unload, LoadSingle };
  struct Pending {
    Kind kind;
    int buildIndex;
    std::shared_ptr<SceneOperation::State> state;
  };

  SceneOperation Queue(Kind kind, int buildIndex);
  void Load(int buildIndex, SceneOperation::State& state);
  void Unload(Scene& scene);

  World& _world;
  std::vector<SceneDefinition> _build;
  std::vector<std::unique_ptr<Scene>> _loaded;  // in load order
  Scene* _active = nullptr;
  std::vector<Pending> _pending;  // in the order they were asked for
};

}  // namespace quiver
