#pragma once
// Scene: one loaded scene of the build list. It owns its top-level nodes through a hidden root.

#include <memory>
#include <string>
#include <vector>

namespace quiver {

class Node;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] int BuildIndex() const { return _buildIndex; }
  [[nodiscard]] bool IsLoaded() const { return _loaded; }

  // Creates a top-level node of this scene.
  Node& CreateNode(std::string name = "Node");
  Node& CreateNode(const char* name);  // a name written in the code, made into text in here
  [[nodiscard]] std::vector<Node*> RootNodes() const;
  // The hidden root: its children are the scene's top-level nodes. Not a node of the game.
  [[nodiscard]] Node& Root() const { return *_root; }

 private:
  friend class SceneManager;
  friend class World;

  World& _world;
  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  std::unique_ptr<Node> _root;
};

}  // namespace quiver
