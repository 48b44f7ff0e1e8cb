#pragma once
// ParticleSystem: steps every active ParticleEffect once a frame, after the cameras (AfterLateUpdate,
// late order), and lists them for the renderer.

#include <vector>

#include "engine/scene/WorldSystem.h"

namespace quiver {

class ParticleEffect;

class ParticleSystem : public WorldSystem {
 public:
  explicit ParticleSystem(World& world) : WorldSystem(world) {}

  [[nodiscard]] int Order() const override { return 100; }
  void AfterLateUpdate() override;

  // Active effects in activation order; the renderer draws each one's Particles().
  [[nodiscard]] const std::vector<ParticleEffect*>& Effects() const { return _effects; }

  // -- registration, by the effects themselves --
  void Register(ParticleEffect& effect);
  void Unregister(ParticleEffect& effect);

 private:
  std::vector<ParticleEffect*> _effects;
  std::vector<ParticleEffect*> _walk;  // the snapshot each frame walks, kept so a frame allocates nothing
};

}  // namespace quiver
