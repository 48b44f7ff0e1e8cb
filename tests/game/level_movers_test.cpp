// Riders and walkers: the level's moving enemies. They stand under the level's mid-track enemies
// (so every enemy rule applies to them), wait for the ride, then a rider rides its track and takes
// a random branch at each junction, a walker steps onto the road once; a fallen one stops.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/economy/WalletAPI.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/GatesNavigator.h"
#include "game/run/MovingEnemy.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

// Level_3 (trunk -> left / right -> final) with moving enemies added by each test.
class LevelMoversTest : public testing::ShippedLevelsTest {
 protected:
  static LevelRider Rider(const char* kind, const char* track, double at, float speed, const char* direction) {
    LevelRider rider;
    rider.Kind = kind;
    rider.Track = track;
    rider.At = at;
    rider.HasAt = true;
    rider.Speed = speed;
    rider.Direction = direction;
    return rider;
  }

  void Play(const LevelFile& level) {
    StartGame([level](Scene& scene, int32_t) { ASSERT_TRUE(BuildLevelFromFile(scene, level, "Level_3.json")); });
  }
  LevelFile Level3() {
    std::optional<LevelFile> level = LoadLevel(3);
    EXPECT_TRUE(level.has_value());
    return level.value_or(LevelFile{});
  }
  void Press() { world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}}); }
  Node& Named(const std::string& name) {
    Node* node = world->FindByName(name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  std::vector<Enemy*> NavigatorEnemies() {
    return world->FindWithTag("Gameplay")->GetComponentInChildren<GatesNavigator>(true)->AllEnemies();
  }
};

TEST_F(LevelMoversTest, RidersAndWalkersAreMidTrackEnemiesThatWaitForTheRide) {
  LevelFile level = Level3();
  level.Riders.push_back(Rider("regular", "trunk", 0.45, 3.0f, "forward"));
  LevelWalker walker;
  walker.Kind = "giant";
  walker.Track = "trunk";
  walker.At = 0.85;
  walker.HasAt = true;
  walker.X = -9.0f;
  walker.Target = {0.85, true, -1.5f};
  walker.HasTarget = true;
  walker.Speed = 1.2f;
  walker.PaysCoins = false;
  level.Walkers.push_back(walker);
  Play(level);

  Node& rider = Named("Rider_0_regular");
  Node& walking = Named("Walker_0_giant");
  ASSERT_EQ(rider.Parent(), world->FindWithTag("MidEnemies"));
  ASSERT_EQ(walking.Parent(), world->FindWithTag("MidEnemies"));
  const std::vector<Enemy*> enemies = NavigatorEnemies();
  EXPECT_EQ(enemies.size(), level.Enemies.size() + 2) << "the navigator (and so the upgrades and road kills) sees them";
  const Enemy* riderEnemy = rider.GetComponentInChildren<Enemy>();
  ASSERT_NE(riderEnemy, nullptr);
  EXPECT_NE(riderEnemy->GetNode().GetComponent<CoinCarrier>(), nullptr);
  EXPECT_EQ(walking.GetComponent<CoinCarrier>(), nullptr) << "a walker that pays nothing carries no coins";

  SplineFollower& follower = *rider.GetComponent<SplineFollower>();
  const double riderStart = follower.Percent();
  const Vec3 walkerStart = walking.Position();
  EXPECT_NEAR(riderStart, 0.45, 1e-9);
  host->RunFrames(120);
  EXPECT_EQ(follower.Percent(), riderStart) << "nothing moves while the swarm waits at the start";
  EXPECT_EQ(walking.Position(), walkerStart);

  Press();
  host->RunFrames(60);
  EXPECT_GT(follower.Percent(), riderStart);
  EXPECT_TRUE(rider.GetComponent<MovingEnemy>()->IsMoving());
  const NavAgent& agent = *walking.GetComponent<NavAgent>();
  ASSERT_TRUE(host->RunUntil([&] { return agent.HasArrived(); }, 60 * 10)) << "the walker never reached the road";
  const Vec3 target = Named("WalkerTarget_0").Position();
  EXPECT_LT(glm::length(walking.Position() - target), 1e-3f);
  EXPECT_LT(glm::length(walkerStart - target), 7.6f);  // 7.5 across the track, at the same place along it
}

// Connection 0 (back onto the trunk's end, where it stops), 1 and 2 all come up over a few seeds,
// and one seed always sends it the same way.
TEST_F(LevelMoversTest, ARiderTakesAnyConnectionOfAJunctionFromTheSharedRandomSource) {
  std::set<std::string> taken;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    std::string first;
    for (int again = 0; again < (seed <= 2 ? 2 : 1); ++again) {
      TearDown();
      SetUp();
      LevelFile level = Level3();
      level.Riders.push_back(Rider("minion", "trunk", 0.95, 6.0f, "forward"));
      Play(level);
      Random::Shared().Seed(seed);
      Press();
      host->RunFrames(90);  // 1.5 s: past the fork, long before the swarm gets there
      const std::string track = Named("Rider_0_minion").GetComponent<SplineFollower>()->GetSpline()->GetNode().Name();
      if (again == 0) first = track;
      EXPECT_EQ(track, first) << "seed " << seed << " rode two ways";
      taken.insert(track);
    }
  }
  EXPECT_EQ(taken, (std::set<std::string>{"Track_trunk", "Track_left", "Track_right"}));
}

TEST_F(LevelMoversTest, ARiderStruckDownStopsWhereItFellAndPaysLikeAnyEnemy) {
  LevelFile level = Level3();
  // Riding back down the trunk, straight at the waiting swarm's line.
  level.Riders.push_back(Rider("minion", "trunk", 0.3, 2.0f, "backward"));
  Play(level);
  Node& rider = Named("Rider_0_minion");
  const EnemyHealth& health = *rider.GetComponentInChildren<EnemyHealth>();
  const int32_t coinsBefore = WalletAPI::Instance().Coins();
  Press();
  ASSERT_TRUE(host->RunUntil([&] { return health.gotAlreadyHit; }, 60 * 10)) << "the swarm never struck the rider down";
  const double fell = rider.GetComponent<SplineFollower>()->Percent();
  EXPECT_LT(fell, 0.3) << "it rode toward the swarm";
  host->RunFrames(60);
  EXPECT_EQ(rider.GetComponent<SplineFollower>()->Percent(), fell);
  EXPECT_FALSE(rider.GetComponent<MovingEnemy>()->IsMoving());
  EXPECT_GT(WalletAPI::Instance().Coins(), coinsBefore);
}

}  // namespace
}  // namespace quiver
