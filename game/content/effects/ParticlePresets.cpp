/*
 * Fills in the settings of three bursts and returns them by value, with no shared state, so a
 * caller can adjust its own copy freely. A field that a preset leaves out keeps the default of
 * ParticleBurst, so changing those defaults changes the effects too.
 */
#include "game/content/effects/ParticlePresets.h"

namespace quiver {
namespace ParticlePresets {

ParticleBurst CoinBurst() {
  ParticleBurst burst;
  burst.Count = 18;
  burst.SpeedMin = 3.0f;
  burst.SpeedMax = 5.5f;
  burst.LifetimeMin = 0.6f;
  burst.LifetimeMax = 0.9f;
  // A fleck thrown straight up at 5.5 against 12 turns after about 0.46, within the shortest life
  // of 0.6, so its fall is seen.
  burst.Gravity = 12.0f;
  burst.SizeMin = 0.12f;
  burst.SizeMax = 0.2f;
  burst.EndSizeScale = 0.6f;
  burst.ColorMin = Vec4(1.0f, 0.72f, 0.1f, 1.0f);   // deep gold
  burst.ColorMax = Vec4(1.0f, 0.92f, 0.45f, 1.0f);  // pale gold
  burst.FadeOutFrom = 0.75f;
  burst.SpreadAngle = 35.0f;
  return burst;
}

ParticleBurst Confetti() {
  ParticleBurst burst;
  burst.Count = 80;
  burst.SpeedMin = 4.0f;
  burst.SpeedMax = 8.0f;
  burst.LifetimeMin = 1.8f;
  burst.LifetimeMax = 2.6f;
  burst.Gravity = 3.0f;
  burst.Drag = 1.5f;  // paper: quickly loses its push and drifts down
  burst.SizeMin = 0.08f;
  burst.SizeMax = 0.16f;
  // Six fixed colours, instead of the ColorMin and ColorMax pair the other two bursts set.
  burst.Palette = {
      Vec4(0.96f, 0.26f, 0.32f, 1.0f), Vec4(0.99f, 0.80f, 0.18f, 1.0f), Vec4(0.22f, 0.78f, 0.45f, 1.0f),
      Vec4(0.20f, 0.56f, 0.96f, 1.0f), Vec4(0.72f, 0.38f, 0.92f, 1.0f), Vec4(1.0f, 0.55f, 0.15f, 1.0f),
  };
  burst.FadeOutFrom = 0.8f;
  burst.SpreadAngle = 55.0f;
  burst.EmitRadius = 0.3f;
  return burst;
}

ParticleBurst UpgradeSparkle() {
  ParticleBurst burst;
  burst.Count = 30;
  burst.SpeedMin = 1.5f;
  burst.SpeedMax = 3.0f;
  burst.LifetimeMin = 0.4f;
  burst.LifetimeMax = 0.7f;
  burst.Gravity = -2.0f;  // sparks float up
  burst.Drag = 2.0f;
  burst.SizeMin = 0.06f;
  burst.SizeMax = 0.12f;
  // The largest spark, 0.12, shrinks to 0.024 by its end.
  burst.EndSizeScale = 0.2f;
  burst.ColorMin = Vec4(0.55f, 0.85f, 1.0f, 1.0f);
  burst.ColorMax = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  burst.FadeOutFrom = 0.5f;
  burst.SpreadAngle = 90.0f;  // a dome of sparks over the swarm
  burst.EmitRadius = 0.5f;
  return burst;
}

}  // namespace ParticlePresets
}  // namespace quiver
