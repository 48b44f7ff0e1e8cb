/*
 * Emits bursts into a list of particles and ages them until they expire. Play emits at once on an
 * active effect; otherwise it sets a flag, as Awake does, that the next Simulate turns into a
 * burst. Simulate then moves, resizes and fades the live particles and drops the spent ones.
 * OnEnable registers with the world's ParticleSystem, and OnDisable unregisters and empties the
 * list.
 */
#include "engine/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace quiver {

namespace {

constexpr float PI = 3.14159265f;
constexpr float SHORTEST_LIFETIME = 1e-3f;  // a zero or negative lifetime still shows for a frame

float Fade(float lifeFraction, float fadeOutFrom) {
  // Also keeps the division below from dividing by zero. With fadeOutFrom 0.7, a life of 0.85
  // gives 1 - 0.15 / 0.3 = 0.5.
  if (fadeOutFrom >= 1.0f || lifeFraction <= fadeOutFrom) return 1.0f;
  return std::clamp(1.0f - (lifeFraction - fadeOutFrom) / (1.0f - fadeOutFrom), 0.0f, 1.0f);
}

}  // namespace

void ParticleEffect::Play() {
  _played = true;
  if (!IsActiveAndEnabled()) {
    // An effect on a node that is about to be shown (a popup's confetti) bursts once it is active.
    _playPending = true;
    return;
  }
  Emit();
}

void ParticleEffect::Clear() { _particles.clear(); }

void ParticleEffect::Emit() {
  const ParticleBurst& burst = Burst;
  int count = std::max(burst.Count, 0);
  // With 4000 live particles the room is 96, so a burst of 200 is cut to 96.
  const int room = MAX_PARTICLES - static_cast<int>(_particles.size());
  if (count > room) {
    Log::Warning("ParticleEffect on node \"", GetNode().Name(), "\": a burst of ", count, " particles leaves room for ",
                 room, " only; lower its Count (at most ", MAX_PARTICLES, " live particles per effect)");
    count = room;
  }

  const Node& node = GetNode();
  const Vec3 origin = node.Position();
  const Quat frame = node.Rotation();
  // A direction of no length cannot be normalized, so it falls back to straight up.
  const Vec3 axis = glm::length(burst.Direction) > 1e-6f ? glm::normalize(burst.Direction) : Vec3(0, 1, 0);
  const Quat toAxis = glm::rotation(Vec3(0, 1, 0), axis);
  const float cosSpread = std::cos(glm::radians(std::clamp(burst.SpreadAngle, 0.0f, 180.0f)));
  const int64_t frameCount = GetTime().FrameCount;
  Random& random = Random::Shared();

  for (int i = 0; i < count; ++i) {
    // A direction spread evenly over the cap of the cone (not bunched at its axis).
    const float cosTheta = glm::mix(1.0f, cosSpread, random.Value());
    // Rounding could push the difference just below zero, and its square root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * PI * random.Value();
    const Vec3 direction = frame * (toAxis * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)));

    Vec3 start = origin;
    if (burst.EmitRadius > 0.0f) {
      Vec3 offset(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
      // Points in the cube's corners are pulled onto the unit sphere rather than drawn again,
      // which keeps the number of draws per particle fixed.
      if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
      start += frame * (offset * burst.EmitRadius);
    }

    Particle p;
    p.Position = start;
    p.Velocity = direction * random.Range(burst.SpeedMin, burst.SpeedMax);
    p.Lifetime = std::max(random.Range(burst.LifetimeMin, burst.LifetimeMax), SHORTEST_LIFETIME);
    p.StartSize = p.Size = random.Range(burst.SizeMin, burst.SizeMax);
    if (!burst.Palette.empty()) {
      p.StartColor = burst.Palette[static_cast<size_t>(random.Range(0, static_cast<int32_t>(burst.Palette.size())))];
    } else {
      p.StartColor = glm::mix(burst.ColorMin, burst.ColorMax, random.Value());
    }
    p.Color = p.StartColor;
    p.BornFrame = frameCount;
    _particles.push_back(p);
  }
}

void ParticleEffect::Simulate(float gameDelta, float realDelta, int64_t frame) {
  if (_playPending) {
    _playPending = false;
    Emit();
  }
  const float dt = UnscaledTime ? realDelta : gameDelta;
  const ParticleBurst& burst = Burst;
  // The exponential makes drag independent of the frame rate: two steps of half the length
  // multiply to the same factor.
  const float drag = burst.Drag > 0.0f ? std::exp(-burst.Drag * dt) : 1.0f;
  for (Particle& p : _particles) {
    if (p.BornFrame == frame) continue;
    p.Velocity.y -= burst.Gravity * dt;
    p.Velocity *= drag;
    p.Position += p.Velocity * dt;
    p.Age += dt;
    const float life = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
    p.Size = p.StartSize * glm::mix(1.0f, burst.EndSizeScale, life);
    // Computed from StartColor, not the current Color, so the fade does not compound from frame to
    // frame.
    p.Color = Vec4(Vec3(p.StartColor), p.StartColor.a * Fade(life, burst.FadeOutFrom));
  }
  // Runs after the loop because erasing inside it would invalidate its iterators.
  std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
  // Without _played, an effect still waiting for its first Play would destroy its node at once.
  if (DestroyWhenDone && _played && _particles.empty()) GetNode().Destroy();
}

void ParticleEffect::Awake() {
  if (PlayOnAwake) {
    // Emit does not set _played, so DestroyWhenDone relies on it being set here.
    _played = true;
    _playPending = true;
  }
}

void ParticleEffect::OnEnable() {
  _system = &GetWorld().GetSystem<ParticleSystem>();
  _system->Register(*this);
}

void ParticleEffect::OnDisable() {
  if (_system) _system->Unregister(*this);
  _system = nullptr;
  Clear();
  _playPending = false;
}

}  // namespace quiver
