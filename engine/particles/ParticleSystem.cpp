#include "engine/particles/ParticleSystem.h"

#include <algorithm>

#include "engine/particles/ParticleEffect.h"
#include "engine/scene/World.h"

namespace quiver {

void ParticleSystem::AfterLateUpdate() {
  const Time& time = GetWorld().GetTime();
  // A snapshot: an effect that destroys its node only queues the destruction, but stay safe anyway.
  _walk.assign(_effects.begin(), _effects.end());
  for (ParticleEffect* effect : _walk) {
    if (std::find(_effects.begin(), _effects.end(), effect) == _effects.end()) continue;
    effect->Simulate(time.DeltaTime, time.UnscaledDeltaTime, time.FrameCount);
  }
}

void ParticleSystem::Register(ParticleEffect& effect) {
  if (std::find(_effects.begin(), _effects.end(), &effect) == _effects.end()) _effects.push_back(&effect);
}

void ParticleSystem::Unregister(ParticleEffect& effect) { std::erase(_effects, &effect); }

}  // namespace quiver
