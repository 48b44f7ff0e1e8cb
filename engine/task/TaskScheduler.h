#pragma once
// The World's task list. Each task is owned by a component; it is stepped once per frame in the
// task phase while its owner's node is active in hierarchy, and dropped when it ends, is stopped,
// or its owner's node is deactivated or destroyed.

#include <memory>
#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/task/Task.h"

namespace quiver {

class Component;
class World;

class TaskScheduler {
 public:
  explicit TaskScheduler(World& world) : _world(world) {}

  // Runs the task at once up to its first wait.
  TaskHandle Start(Component& owner, Task task);
  void Stop(TaskHandle handle);
  void StopAllOf(const Component& owner);
  [[nodiscard]] bool IsRunning(TaskHandle handle) const;
  [[nodiscard]] size_t Count() const;

  void StepAll();
  // The owner's node went inactive or is being destroyed.
  void DropTasksOf(const Component& owner);

 private:
  struct Entry {
    uint32_t id;
    const Component* owner;
    NodeRef ownerNode;
    Task task;
    bool dead = false;
  };

  void Compact();

  World& _world;
  std::vector<std::unique_ptr<Entry>> _entries;
  uint32_t _nextId = 0;
  int _stepping = 0;  // frames of coroutines must never be freed while one of them runs
};

}  // namespace quiver
