#pragma once
// PathAnalyzer: a zone along the track that holds the swarm to path 1 (the left branch of the next
// fork) while the mover's shape (tagged "LeftRightMover") is inside it; leaving the zone hands the
// choice back to the steering from the next frame. Other shapes are ignored.
//
// Level data: the zone's trigger volume on the same object.

#include "engine/scene/Component.h"
#include "game/base/SceneTags.h"

namespace quiver {

class PathAnalyzer : public Component {
 public:
  static constexpr const char* MOVER_TAG = Tags::LEFT_RIGHT_MOVER;

  // Entering counts as the first step inside, so a zone holds from the step the mover arrives.
  void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace quiver
