/*
 * Checks that playing an arrow container's upgrade effect bursts the particle effects in its list,
 * by building containers of a chosen size and looking for particles straight after Play(), with no
 * frame in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleEffect.h"
#include "game/content/effects/ParticlePresets.h"
#include "engine/scene/World.h"
#include "game/run/ArrowUpgradeEffect.h"

namespace quiver {
namespace {

// An arrow container with its upgrade effect and some particle effects below it.
class ArrowUpgradeEffectTest : public ::testing::Test {
 protected:
  ArrowUpgradeEffect& Container(int effects) {
    Node& container = world.CreateNode("ArrowHolder");
    ArrowUpgradeEffect& upgrade = container.AddComponent<ArrowUpgradeEffect>();
    for (int i = 0; i < effects; ++i) {
      ParticleEffect& fx = world.CreateNode("UpgradeFx", &container).AddComponent<ParticleEffect>();
      fx.Burst = ParticlePresets::UpgradeSparkle();
      upgrade.UpgradeEffects.push_back(&fx);
    }
    return upgrade;
  }

  World world;
};

TEST_F(ArrowUpgradeEffectTest, PlayBurstsEveryEffectOfTheList) {
  ArrowUpgradeEffect& upgrade = Container(3);
  upgrade.Play();
  for (ParticleEffect* fx : upgrade.UpgradeEffects) EXPECT_FALSE(fx->Particles().empty());
}

TEST_F(ArrowUpgradeEffectTest, PlayWithAnEmptyListOrAnEmptySlotDoesNothingElse) {
  ArrowUpgradeEffect& none = Container(0);
  none.Play();

  ArrowUpgradeEffect& gap = Container(1);
  // The null goes in front, so the list is the gap and then the effect: a Play() that stopped at
  // the gap would leave slot 1 without particles.
  gap.UpgradeEffects.insert(gap.UpgradeEffects.begin(), nullptr);
  gap.Play();
  EXPECT_FALSE(gap.UpgradeEffects[1]->Particles().empty());
}

}  // namespace
}  // namespace quiver
