#include "game/run/ArrowUpgradeEffect.h"

#include "engine/particles/ParticleEffect.h"

namespace quiver {

void ArrowUpgradeEffect::Play() {
  for (ParticleEffect* effect : UpgradeEffects) {
    // A slot left empty in the level's set-up is skipped rather than followed.
    if (effect) effect->Play();
  }
}

}  // namespace quiver
