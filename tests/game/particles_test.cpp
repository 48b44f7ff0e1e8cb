// Particle effects: a burst throws out its count inside its cone and ranges, the particles move on
// the game clock and die after their lifetime, and a seed replays the same burst.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/content/effects/ParticlePresets.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Checks particle bursts on a real World stepped by a headless host, without drawing anything.
// Each test sets a burst on the effect, calls Play and reads the particles back, either at once
// for their start values or after a number of 1/60 s frames for motion, fading and death. The
// start values are drawn from the process-wide random generator, so the fixture seeds it to make
// every run repeatable. Members initialize in declaration order: the host, node and effect all
// need the world above them.
struct ParticleFixture {
  World world;
  HeadlessHost host{world};  // 60 frames per second
  Node& node = world.CreateNode("Fx");
  ParticleEffect& fx = node.AddComponent<ParticleEffect>();

  explicit ParticleFixture(uint64_t seed = 7) { Random::Shared().Seed(seed); }
};

// Equal minimum and maximum pin the lifetime, so a test can work out the exact frame span in which
// the particles die.
ParticleBurst FixedLifetime(int count, float lifetime) {
  ParticleBurst burst;
  burst.Count = count;
  burst.LifetimeMin = burst.LifetimeMax = lifetime;
  return burst;
}

TEST(ParticleEffect, ABurstThrowsOutItsCountAtOnceAndBurstsAddUp) {
  struct Case {
    const char* name;
    ParticleBurst burst;
  };
  const Case cases[] = {
      {"plain", FixedLifetime(25, 1.0f)},        {"coin burst", ParticlePresets::CoinBurst()},
      {"confetti", ParticlePresets::Confetti()}, {"upgrade sparkle", ParticlePresets::UpgradeSparkle()},
      {"empty", FixedLifetime(0, 1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleFixture f;
    f.fx.Burst = c.burst;
    f.fx.Play();
    ASSERT_EQ(f.fx.Particles().size(), static_cast<size_t>(c.burst.Count));
    // No frame runs between the two calls, so nothing can expire: the plain case goes from 25 to
    // 50, the empty one stays at 0.
    f.fx.Play();
    EXPECT_EQ(f.fx.Particles().size(), static_cast<size_t>(2 * c.burst.Count));
  }
}

TEST(ParticleEffect, ParticlesDieAfterTheirLifetime) {
  ParticleFixture f;
  f.fx.Burst = FixedLifetime(10, 0.5f);
  f.fx.Play();
  // 29 frames are about 0.483 s, just short of the 0.5 s lifetime; two more make about 0.517 s.
  // Frame 30 would land on the limit itself, where rounding could decide, so it is not checked.
  f.host.RunFrames(29);
  EXPECT_EQ(f.fx.Particles().size(), 10u);
  EXPECT_TRUE(f.fx.IsAlive());
  f.host.RunFrames(2);
  EXPECT_TRUE(f.fx.Particles().empty());
  EXPECT_FALSE(f.fx.IsAlive());
}

// Each call builds its own world and reseeds the shared generator, so two calls share no state.
// Positions are copied out because the particles go away with the fixture on return.
std::vector<Vec3> BurstAfterFrames(uint64_t seed, int frames) {
  ParticleFixture f(seed);
  f.fx.Burst = ParticlePresets::Confetti();
  f.node.SetPosition(Vec3(1, 2, 3));
  f.fx.Play();
  f.host.RunFrames(frames);
  std::vector<Vec3> positions;
  for (const Particle& p : f.fx.Particles()) positions.push_back(p.Position);
  return positions;
}

TEST(ParticleEffect, TheSameSeedReplaysTheSameBurstAndAnotherSeedDoesNot) {
  const std::vector<Vec3> first = BurstAfterFrames(42, 20);
  EXPECT_EQ(BurstAfterFrames(42, 20), first);
  EXPECT_NE(BurstAfterFrames(43, 20), first);
}

TEST(ParticleEffect, DirectionsStayInsideTheSpreadConeAroundTheNodesDirection) {
  struct Case {
    float spread;
    Vec3 nodeEuler;  // turns the cone with the node
    Vec3 axis;       // the cone's world axis
  };
  // The spread is measured from the axis to the cone's edge, so 180 covers every direction. In the
  // third case a 90 degree turn about x carries the up axis (0, 1, 0) onto (0, 0, 1).
  const Case cases[] = {
      {0.0f, Vec3(0), Vec3(0, 1, 0)},
      {30.0f, Vec3(0), Vec3(0, 1, 0)},
      {30.0f, Vec3(90, 0, 0), Vec3(0, 0, 1)},
      {180.0f, Vec3(0), Vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread);
    ParticleFixture f;
    f.node.SetRotation(Euler(c.nodeEuler));
    f.fx.Burst = FixedLifetime(200, 1.0f);
    f.fx.Burst.SpreadAngle = c.spread;
    f.fx.Play();
    float widest = 0.0f;
    for (const Particle& p : f.fx.Particles()) {
      const float cosAngle = glm::dot(glm::normalize(p.Velocity), c.axis);
      // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
      // NaN; std::max would then keep the old value and silently skip that particle, hence the
      // clamp.
      widest = std::max(widest, glm::degrees(std::acos(std::clamp(cosAngle, -1.0f, 1.0f))));
    }
    EXPECT_LE(widest, c.spread + 0.5f);
    // For a 30 degree spread the widest of 200 particles must lie between 24 and 30.5 degrees,
    // which a burst bunched around the axis would fail.
    EXPECT_GE(widest, c.spread * 0.8f);  // and the cone is really used
  }
}

TEST(ParticleEffect, StartValuesComeFromTheirRangesOrThePalette) {
  ParticleFixture f;
  ParticleBurst burst = FixedLifetime(100, 1.0f);
  burst.SpeedMin = 2.0f;
  burst.SpeedMax = 3.0f;
  burst.SizeMin = 0.1f;
  burst.SizeMax = 0.3f;
  burst.ColorMin = Vec4(0.2f, 0.4f, 0.0f, 1.0f);
  burst.ColorMax = Vec4(0.6f, 0.8f, 0.0f, 1.0f);
  f.fx.Burst = burst;
  f.fx.Play();
  for (const Particle& p : f.fx.Particles()) {
    EXPECT_GE(glm::length(p.Velocity), 2.0f - 1e-4f);
    EXPECT_LE(glm::length(p.Velocity), 3.0f + 1e-4f);
    EXPECT_GE(p.Size, 0.1f);
    EXPECT_LE(p.Size, 0.3f);
    EXPECT_GE(p.Color.r, 0.2f - 1e-6f);
    EXPECT_LE(p.Color.r, 0.6f + 1e-6f);
    EXPECT_GE(p.Color.g, 0.4f - 1e-6f);
    EXPECT_LE(p.Color.g, 0.8f + 1e-6f);
  }

  const ParticleBurst confetti = ParticlePresets::Confetti();
  // Play adds to what is already there, so the first burst must go: its colors come from a range
  // and are not in the palette.
  f.fx.Clear();
  f.fx.Burst = confetti;
  f.fx.Play();
  for (const Particle& p : f.fx.Particles()) {
    EXPECT_NE(std::find(confetti.Palette.begin(), confetti.Palette.end(), p.Color), confetti.Palette.end());
  }
}

TEST(ParticleEffect, GravityPullsParticlesDownAndTheyFadeOutAtTheEndOfTheirLife) {
  ParticleFixture f;
  ParticleBurst burst = FixedLifetime(5, 1.0f);
  // With no start speed, all movement comes from gravity: 10 units/s² over 30 frames (0.5 s) gives
  // the -5 expected below.
  burst.SpeedMin = burst.SpeedMax = 0.0f;
  burst.Gravity = 10.0f;
  burst.FadeOutFrom = 0.5f;
  burst.EndSizeScale = 0.5f;
  f.fx.Burst = burst;
  f.fx.Play();
  // Copied as a value, since the particle's own size shrinks as it ages.
  const float startSize = f.fx.Particles()[0].Size;

  f.host.RunFrames(30);  // half its life
  const Particle& half = f.fx.Particles()[0];
  EXPECT_NEAR(half.Velocity.y, -5.0f, 0.01f);
  EXPECT_LT(half.Position.y, 0.0f);
  EXPECT_NEAR(half.Color.a, 1.0f, 0.01f);

  // Now 55 of 60 frames old, about 0.92 of its life. A linear fade from 0.5 leaves an alpha near
  // 0.17, and a linear shrink to half size leaves about 0.54 of the start size, both inside the
  // bounds.
  f.host.RunFrames(25);
  const Particle& late = f.fx.Particles()[0];
  EXPECT_LT(late.Color.a, 0.25f);
  EXPECT_GT(late.Color.a, 0.0f);
  EXPECT_LT(late.Size, startSize * 0.6f);
}

TEST(ParticleEffect, PlayOnAwakeBurstsFromWhereATemplateCopyIsPutAndCanRemoveItselfWhenDone) {
  ParticleFixture f;
  Node& enemy = f.world.CreateNode("Enemy");
  enemy.SetPosition(Vec3(0, 0, 40));
  f.host.RunFrame();

  Node& copy = f.world.Instantiate([](Node& root) {
    auto& fx = root.AddComponent<ParticleEffect>();
    fx.Burst = ParticlePresets::CoinBurst();
    fx.Burst.SpeedMin = fx.Burst.SpeedMax = 0.0f;
    fx.PlayOnAwake = true;
    fx.DestroyWhenDone = true;
  });
  // The copy is moved only after Instantiate returns, yet the burst must start at the final place:
  // the enemy's (0, 0, 40) plus the local (0, 2, 0).
  copy.SetParent(&enemy, true);
  copy.SetLocalPosition(Vec3(0, 2, 0));
  // Once the effect removes its node, the raw fx pointer must not be used; the reference can still
  // be resolved and then yields null.
  const NodeRef ref = copy.Ref();
  auto* fx = copy.GetComponent<ParticleEffect>();
  EXPECT_TRUE(fx->IsAlive());

  f.host.RunFrame();
  ASSERT_EQ(fx->Particles().size(), static_cast<size_t>(ParticlePresets::CoinBurst().Count));
  EXPECT_EQ(fx->Particles()[0].Position, Vec3(0, 2, 40));

  f.host.RunFrames(60);  // longer than the coin burst's longest life
  EXPECT_EQ(f.world.Resolve(ref), nullptr);
}

TEST(ParticleEffect, DeactivationClearsParticlesAndAPlayWhileHiddenBurstsOnceShown) {
  ParticleFixture f;
  // The 2 s lifetime outlasts the few frames run here, so an empty list can only come from the
  // deactivation.
  f.fx.Burst = FixedLifetime(12, 2.0f);
  f.fx.Play();
  f.node.SetActive(false);
  EXPECT_TRUE(f.fx.Particles().empty());
  EXPECT_TRUE(f.world.GetSystem<ParticleSystem>().Effects().empty());

  f.fx.Play();  // a popup's confetti played just before the popup shows
  f.host.RunFrame();
  EXPECT_TRUE(f.fx.Particles().empty());
  f.node.SetActive(true);
  f.host.RunFrame();
  // 12 and not 24: the particles cleared on hiding do not come back, and the Play made while
  // hidden bursts once.
  EXPECT_EQ(f.fx.Particles().size(), 12u);
  EXPECT_EQ(f.world.GetSystem<ParticleSystem>().Effects().size(), 1u);
}

TEST(ParticleEffect, AnOversizedBurstIsCutToTheLimitWithAWarning) {
  ParticleFixture f;
  f.fx.Burst = FixedLifetime(ParticleEffect::MAX_PARTICLES + 10, 1.0f);
  LogCapture capture;
  capture.SetQuiet(true);
  f.fx.Play();
  EXPECT_EQ(f.fx.Particles().size(), static_cast<size_t>(ParticleEffect::MAX_PARTICLES));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  // The warning names the node, so the effect at fault can be found.
  EXPECT_TRUE(capture.ContainsSubstring("\"Fx\""));
}

}  // namespace
}  // namespace quiver
