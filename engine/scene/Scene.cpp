/*
 * Hangs a scene on a parentless hidden root node, so that creating, listing and tearing down
 * top-level nodes all go through that root's child list.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

Scene::Scene(World& world, std::string name, int buildIndex)
    : _world(world), _name(std::move(name)), _buildIndex(buildIndex) {
  _root = _world.NewNode(this, "<scene " + _name + ">");
  // FindByName and the tag look-ups pass over a node with this flag, and ScheduleDestroy ignores
  // it.
  _root->_isSceneRoot = true;
}

Scene::~Scene() {
  if (_root) _world.DestroyNow(*_root);
}

Node& Scene::CreateNode(std::string name) { return _world.CreateNode(std::move(name), _root.get()); }
Node& Scene::CreateNode(const char* name) { return CreateNode(std::string(name)); }

std::vector<Node*> Scene::RootNodes() const {
  std::vector<Node*> roots;
  for (size_t i = 0; i < _root->ChildCount(); ++i) roots.push_back(&_root->Child(i));
  return roots;
}

}  // namespace quiver
