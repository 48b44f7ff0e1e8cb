#pragma once
// Swarm: marks the swarm's root object; the navigator finds the swarm by it and steers the arrows
// below it. Arrows is filled when the level is built; no game code reads or changes it.

#include <vector>

#include "engine/scene/Component.h"

namespace quiver {

class Arrow;

class Swarm : public Component {
 public:
  std::vector<Arrow*> Arrows;

  [[nodiscard]] const std::vector<Arrow*>& GetArrows() const { return Arrows; }
};

}  // namespace quiver
