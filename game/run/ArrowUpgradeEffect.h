#pragma once
// ArrowUpgradeEffect: the burst of particle effects on the swarm's arrow container that marks a
// raised starting arrow count. The effects are scene content (set when the level is built); Play
// starts them together, in list order. Stateless.

#include <vector>

#include "engine/scene/Component.h"

namespace quiver {

class ParticleEffect;

class ArrowUpgradeEffect : public Component {
 public:
  // Effects of this level scene, set when it is built; they live and die with it.
  std::vector<ParticleEffect*> UpgradeEffects;

  // Starts every effect of UpgradeEffects, in list order. An empty list does nothing.
  void Play();
};

}  // namespace quiver
