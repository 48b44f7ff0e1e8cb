#pragma once
// CameraBrainLookup: finds the real camera's brain for things that follow what it shows (labels
// over the swarm, glass that thins near it) and remembers it by reference. While there is none
// (between levels, before "Main" has built it) it looks again at most every SEARCH_SECONDS of
// real time, so a missing camera costs no scene walk every frame.

#include "engine/core/NodeRef.h"

namespace quiver {

class CameraBrain;
class World;

class CameraBrainLookup {
 public:
  static constexpr double SEARCH_SECONDS = 0.5;

  // The active, enabled brain, or nullptr.
  [[nodiscard]] const CameraBrain* Find(World& world);

 private:
  NodeRef _camera;
  double _nextSearch = 0.0;
};

}  // namespace quiver
