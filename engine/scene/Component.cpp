/*
 * Reaches the World through the owning node for whatever a component asks of it, so a component
 * must be attached to a node before these calls are of use.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

World& Component::GetWorld() const { return _node->GetWorld(); }

const Time& Component::GetTime() const { return _node->GetWorld().GetTime(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  World& world = GetWorld();
  world.NoteStructureChange();
  // During a build, or before Awake, only the flag is recorded.
  if (!world.Building() && _awake) world.SyncComponent(*this);
}

// An enabled component under an inactive ancestor still gives false.
bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _node->ActiveInHierarchy(); }

TaskHandle Component::StartTask(Task task) { return GetWorld().Tasks().Start(*this, std::move(task)); }

void Component::StopTask(TaskHandle handle) { GetWorld().Tasks().Stop(handle); }

void Component::StopAllTasks() { GetWorld().Tasks().StopAllOf(*this); }

}  // namespace quiver
