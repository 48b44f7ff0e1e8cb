#pragma once
// ParticleEffect: plays bursts of particles from its node. The ParticleSystem moves them once a
// frame, on the game clock (UnscaledTime: real time), after every LateUpdate.
//
//   auto& fx = node.AddComponent<ParticleEffect>();
//   fx.Burst = burst;  // a ParticleBurst: the game keeps its own (game/content/effects/ParticlePresets.h)
//   fx.Play();                                   // emits now, from where the node stands
//   for (const Particle& p : fx.Particles()) ... // what the renderer draws
//
// Draws come from the shared Random in a fixed order (per particle: direction 2, start point 3 if
// EmitRadius > 0, speed, lifetime, size, colour 1), so a seed replays the same burst.
//
// Particles live in world space: moving the node afterwards does not drag them along. Deactivating
// the node clears them. PlayOnAwake bursts once when the node first becomes active, at this frame's
// particle step, so a template copy that is moved into place right after it is made (the coin burst
// above a dying enemy) bursts from its final place. DestroyWhenDone destroys the node once a played
// burst has died out.

#include <cstdint>
#include <vector>

#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/scene/Component.h"

namespace quiver {

class ParticleSystem;

class ParticleEffect : public Component {
 public:
  static constexpr int MAX_PARTICLES = 4096;  // per effect; a larger burst is cut with a warning

  ParticleBurst Burst;
  bool PlayOnAwake = false;
  bool DestroyWhenDone = false;
  bool UnscaledTime = false;

  void Play();   // one burst now
  void Clear();  // removes every live particle
  [[nodiscard]] bool IsAlive() const { return !_particles.empty() || _playPending; }
  [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }

  // Advances the particles one frame; emits a pending PlayOnAwake burst. Called by the ParticleSystem.
  void Simulate(float gameDelta, float realDelta, int64_t frame);

  // -- steps --
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit();

  std::vector<Particle> _particles;
  ParticleSystem* _system = nullptr;
  bool _playPending = false;
  bool _played = false;
};

}  // namespace quiver
