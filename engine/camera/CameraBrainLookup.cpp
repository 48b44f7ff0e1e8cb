/*
 * Asks the remembered node for a live brain first, and searches the world only when that fails.
 */
#include "engine/camera/CameraBrainLookup.h"

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

const CameraBrain* CameraBrainLookup::Find(World& world) {
  if (const Node* node = world.Resolve(_camera); node && !node->IsDestroying()) {
    if (const CameraBrain* brain = node->GetComponent<CameraBrain>(); brain && brain->IsActiveAndEnabled())
      return brain;
  }
  const double now = world.GetTime().RealTime;
  if (now < _nextSearch) return nullptr;
  // Set even when the search succeeds: a brain found at 10.0 and lost at 10.2 is not searched for
  // again before 10.5.
  _nextSearch = now + SEARCH_SECONDS;
  const CameraBrain* brain = world.FindObjectOfType<CameraBrain>();
  _camera = brain ? brain->GetNode().Ref() : NodeRef{};
  return brain;
}

}  // namespace quiver
