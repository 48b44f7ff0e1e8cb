#pragma once
// NavAgent: walks its node to a destination on the ground plane at Speed units per second, in a
// straight line (the levels' walkers stand on open ground). Height is left alone: the node keeps
// its own y and walks in x and z.
//
//   auto& agent = walker.AddComponent<NavAgent>();
//   agent.Speed = 2.0f;
//   agent.SetDestination(target.Position());
//   agent.OnArrived.Subscribe([] { ... });
//
// It arrives when it stands within StoppingDistance of the destination (horizontally): it stops
// there, HasPath() turns false and OnArrived is raised once. IsStopped pauses the walk without
// forgetting the destination. With UpdateRotation it turns at once to face the way it walks.
// Moves in Update by game time, so a run with the same steps is the same walk.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace quiver {

class NavAgent : public Component {
 public:
  // -- settings --
  float Speed = 3.5f;             // units per second
  float StoppingDistance = 0.0f;  // arrive this close to the destination
  bool IsStopped = false;         // pause the walk, keep the destination
  bool UpdateRotation = true;     // face the way it walks

  // -- events --
  Event<> OnArrived;

  // -- steps --
  void Update() override;  // walks Speed x delta time toward the destination

  // -- destination --
  // Starts a walk to destination (its y is ignored). Returns true: the ground is open everywhere.
  bool SetDestination(Vec3 destination);
  void ResetPath();  // forgets the destination; the agent stands where it is
  [[nodiscard]] Vec3 Destination() const { return _destination; }
  [[nodiscard]] bool HasPath() const { return _hasPath; }
  [[nodiscard]] bool HasArrived() const { return _arrived; }
  // Horizontal distance left to the destination; 0 without a path.
  [[nodiscard]] float RemainingDistance() const;
  // The last step's velocity (units per second), zero while standing.
  [[nodiscard]] Vec3 Velocity() const { return _velocity; }

 private:
  void Arrive();

  Vec3 _destination{0.0f};
  Vec3 _velocity{0.0f};
  bool _hasPath = false;
  bool _arrived = false;
};

}  // namespace quiver
