/*
 * Sends the agent to the target's position as read at start, so a target that moves later is not
 * followed.
 */
#include "game/run/CubeAI.h"

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Node.h"

namespace quiver {

void CubeAI::Start() {
  agent = GetNode().GetComponent<NavAgent>();
  if (!agent || !target) {
    Log::Warning("CubeAI \"", GetNode().Name(), "\": needs a NavAgent on its object and a target; it stays put");
    return;
  }
  agent->SetDestination(target->Position());
}

}  // namespace quiver
