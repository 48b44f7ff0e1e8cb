/*
 * Walks a node across the x-z plane, one step per Update. SetDestination and ResetPath only change
 * state; Update measures the flat gap afresh from the node's current position, moves the node and
 * calls Arrive once the gap is small enough.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace quiver {

namespace {

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

// Closer than this counts as there, so float rounding cannot keep an agent walking forever.
constexpr float ARRIVAL_EPSILON = 1e-4f;

}  // namespace

bool NavAgent::SetDestination(Vec3 destination) {
  _destination = destination;
  _hasPath = true;
  _arrived = false;
  return true;
}

void NavAgent::ResetPath() {
  _hasPath = false;
  _velocity = Vec3(0.0f);
}

float NavAgent::RemainingDistance() const {
  if (!_hasPath) return 0.0f;
  return glm::length(Flat(_destination - GetNode().Position()));
}

void NavAgent::Update() {
  _velocity = Vec3(0.0f);
  if (!_hasPath || IsStopped) return;
  Node& node = GetNode();
  const Vec3 position = node.Position();
  const Vec3 toGoal = Flat(_destination - position);
  const float remaining = glm::length(toGoal);
  const float stopAt = std::max(StoppingDistance, ARRIVAL_EPSILON);
  // Returning here also keeps the division by remaining below from dividing by zero.
  if (remaining <= stopAt) {
    Arrive();
    return;
  }
  const float dt = GetTime().DeltaTime;
  if (dt <= 0.0f || Speed <= 0.0f) return;
  const Vec3 heading = toGoal / remaining;
  // Capped at the stopping distance: with 5 units left, StoppingDistance 2 and Speed * dt 4, the
  // step is 3.
  const float step = std::min(Speed * dt, remaining - std::max(StoppingDistance, 0.0f));
  node.SetPosition(position + heading * step);
  if (UpdateRotation) node.SetRotation(LookRotation(heading));
  _velocity = heading * (step / dt);
  if (remaining - step <= stopAt) Arrive();
}

void NavAgent::Arrive() {
  _hasPath = false;
  _arrived = true;
  // Raised last, so a handler that calls SetDestination keeps its new path.
  OnArrived.Raise();
}

}  // namespace quiver
