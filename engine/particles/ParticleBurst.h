#pragma once
// ParticleBurst: what one Play() of a ParticleEffect throws out. Defaults are a small white puff.
//
// Each particle leaves the effect's node (within EmitRadius of it) in a direction inside a cone
// around Direction (in the node's frame), at a speed, size, lifetime and colour drawn from the
// ranges. Gravity pulls it down (world -y), Drag slows it, and over its life its size moves to
// EndSizeScale times the start and its alpha fades to 0 from FadeOutFrom of its life on.

#include <vector>

#include "engine/core/Math.h"

namespace quiver {

struct ParticleBurst {
  int Count = 20;
  float SpeedMin = 2.0f, SpeedMax = 4.0f;        // world units per second
  float LifetimeMin = 0.8f, LifetimeMax = 1.2f;  // seconds
  float Gravity = 9.81f;                         // downward acceleration, units per second squared
  float Drag = 0.0f;                             // per second: speed falls by e^(-Drag t)
  float SizeMin = 0.1f, SizeMax = 0.2f;          // start diameter, world units
  float EndSizeScale = 1.0f;                     // size at the end of life, as a fraction of the start
  Vec4 ColorMin{1.0f}, ColorMax{1.0f};           // each particle: one blend of the two (RGBA)
  std::vector<Vec4> Palette;                     // if not empty: each particle picks one of these instead
  float FadeOutFrom = 0.7f;                      // fraction of life after which alpha falls to 0; 1: none
  Vec3 Direction{0.0f, 1.0f, 0.0f};              // cone axis, in the effect node's frame
  float SpreadAngle = 30.0f;                     // cone half-angle, degrees: 0 a jet, 180 all round
  float EmitRadius = 0.0f;                       // start points within this distance of the node
};

}  // namespace quiver
