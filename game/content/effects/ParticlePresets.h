#pragma once
// The game's three bursts, handed to the engine's particle effects: each returns plain settings to
// put in ParticleEffect::Burst (the engine keeps only the machinery).
//
//   CoinBurst:     a fountain of gold flecks that falls back down (above a dying enemy). Its
//                  template usually sets PlayOnAwake and DestroyWhenDone too.
//   Confetti:      a wide, slow-falling shower of bright paper bits (the won popup).
//   UpgradeSparkle: a quick dome of pale sparks that rises and shrinks (an arrow upgrade).

#include "engine/particles/ParticleBurst.h"

namespace quiver {
namespace ParticlePresets {

ParticleBurst CoinBurst();
ParticleBurst Confetti();
ParticleBurst UpgradeSparkle();

}  // namespace ParticlePresets
}  // namespace quiver
