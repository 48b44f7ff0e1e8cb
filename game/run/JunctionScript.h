#pragma once
// JunctionScript: sends any other rider (a prop, a walker on the track) down a random branch of
// each fork it rides through: any connection of the fork, 0 (the track it came on) included,
// drawn from the shared random source. The distance ridden past the fork carries over.
//
// Steps:
//   Start()   listens to the follower on its own object (for the level's life)

#include <vector>

#include "engine/scene/Component.h"
#include "engine/spline/JunctionPass.h"

namespace quiver {

class SplineFollower;

class JunctionScript : public Component {
 public:
  void Start() override;

 private:
  void HandleJunctionPassed(const std::vector<JunctionPass>& passed);

  SplineFollower* _splineFollower = nullptr;
};

}  // namespace quiver
