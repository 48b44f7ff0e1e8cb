#include "engine/task/TaskScheduler.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

TaskHandle TaskScheduler::Start(Component& owner, Task task) {
  if (!task.Valid()) return {};
  Node& node = owner.GetNode();
  if (!node.ActiveInHierarchy() || node.IsDestroying()) {
    Log::Warning("Task not started: node \"", node.Name(), "\" is inactive or being destroyed");
    return {};
  }
  auto entry = std::make_unique<Entry>(Entry{++_nextId, &owner, node.Ref(), std::move(task)});
  Entry* raw = entry.get();
  _entries.push_back(std::move(entry));
  ++_stepping;
  if (raw->task.Step(_world)) raw->dead = true;
  --_stepping;
  // Read before compacting: a task that ended in its first step is freed there.
  const TaskHandle handle = raw->dead ? TaskHandle{} : TaskHandle{raw->id};
  if (_stepping == 0) Compact();
  return handle;
}

void TaskScheduler::Stop(TaskHandle handle) {
  for (auto& e : _entries) {
    if (e->id == handle.Id) e->dead = true;
  }
  if (_stepping == 0) Compact();
}

void TaskScheduler::StopAllOf(const Component& owner) { DropTasksOf(owner); }

void TaskScheduler::DropTasksOf(const Component& owner) {
  for (auto& e : _entries) {
    if (e->owner == &owner) e->dead = true;
  }
  if (_stepping == 0) Compact();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
  return !handle.IsNull() &&
         std::any_of(_entries.begin(), _entries.end(), [&](const auto& e) { return e->id == handle.Id && !e->dead; });
}

size_t TaskScheduler::Count() const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->dead; }));
}

void TaskScheduler::StepAll() {
  ++_stepping;
  const size_t count = _entries.size();  // tasks started during this phase wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Entry* e = _entries[i].get();
    if (e->dead) continue;
    Node* node = _world.Resolve(e->ownerNode);
    if (!node || !node->ActiveInHierarchy()) {
      e->dead = true;
      continue;
    }
    if (e->task.Step(_world)) e->dead = true;
  }
  --_stepping;
  if (_stepping == 0) Compact();
}

void TaskScheduler::Compact() {
  // Moving the dead out first: destroying a coroutine frame may run destructors that start or stop
  // other tasks. Both keep their order: the live ones are stepped in start order, the dead end in it.
  std::vector<std::unique_ptr<Entry>> dead;
  size_t kept = 0;
  for (size_t i = 0; i < _entries.size(); ++i) {
    if (_entries[i]->dead) {
      dead.push_back(std::move(_entries[i]));
    } else if (kept++ != i) {
      _entries[kept - 1] = std::move(_entries[i]);
    }
  }
  _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
  ++_stepping;
  dead.clear();
  --_stepping;
}

}  // namespace quiver
