// Enemies: the one strike per swarm, stuck arrows, death, coins and the road-kill switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/core/Gameplay.h"
#include "game/core/LevelLoader.h"
#include "game/economy/WalletAPI.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/CoinCarrier.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/GatesNavigator.h"
#include "game/core/RoadKill.h"
#include "run_fixture.h"

namespace quiver::testing {
namespace {

// Adds a ride past a single enemy and a reader of the arrows left in its chest. gtest has already
// called SetUp when a test body starts, so the tests that loop over cases call TearDown and SetUp
// again to give each case a new world, wallet and remote store.
class EnemyRunTest : public RunTest {
 protected:
  // One enemy at 30 % of the track, struck by a swarm of `count`.
  void StrikeOne(EnemyType type, int count, int32_t bonus = 0) {
    SetRemote("GameSpeed", "40");
    RunLevel level;
    // The pool holds exactly the striking arrows, but at least one, so a count of 0 still builds
    // an arrow node.
    level.PoolSize = std::max(count, 1);
    level.ActiveAtStart = count;
    level.Enemies = {{type, 0.3}};
    BuildRun(level);
    // The carrier exists only once BuildRun has run, and only on enemies whose spec pays coins,
    // hence the null check.
    if (auto* carrier = enemies[0]->GetNode().GetComponent<CoinCarrier>()) carrier->IdleIncrementBonus = bonus;
    // Each arrow of the pool is listened to, so a second strike by another arrow of the swarm
    // would show up as a second "hit:" event.
    for (Arrow* a : arrows) {
      a->OnHitEnemy.Subscribe(
          [this](EnemyHealth&, int32_t damage) { record.Events.push_back("hit:" + std::to_string(damage)); });
    }
    // Drops what the build recorded and, because SetUp leaves record alone, what an earlier case
    // left there. The list then begins with the "started" that the press causes.
    record.Events.clear();
    Press();
    // 0.4 lies behind the enemy at 0.3, so the whole meeting is over when the ride stops. A failed
    // ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(RideTo(0.4));
  }
  // BuildRun creates the chest without children, so what hangs below it after a ride was put there
  // by the strike. The lookup is not checked for null and needs an enemy built by BuildRun.
  [[nodiscard]] std::vector<Node*> StuckArrows(const Enemy& enemy) const {
    std::vector<Node*> stuck;
    Node* chest = enemy.GetNode().Find("Chest");
    for (size_t i = 0; i < chest->ChildCount(); ++i) stuck.push_back(&chest->Child(i));
    return stuck;
  }
};

// One swarm size with the arrows it should keep, the arrows left in the chest and the exact order
// of events.
struct StrikeCase {
  const char* name;
  int count;
  int32_t left;
  size_t stuck;
  std::vector<std::string> events;
};

// The damage is min(count, hit points). With 5 hit points, 12 arrows give a hit of 5 and leave 7,
// while 3 arrows give a hit of 3 and leave 0. With exactly 5, both sides reach zero, and the
// events of the empty swarm come before the death.
TEST_F(EnemyRunTest, AStrikeTakesTheSmallerOfCountAndHitPointsAndKillsOnlyAtOrAboveThem) {
  // A regular enemy has 5 hit points by default.
  const std::vector<StrikeCase> cases = {
      {"more arrows than hit points", 12, 7, 5, {"started", "hit:5", "count:7", "death:Enemy_0"}},
      {"fewer arrows: the swarm runs out, the enemy lives", 3, 0, 3, {"started", "hit:3", "out", "ranout", "count:0"}},
      {"exactly the hit points: out first, then the death",
       5,
       0,
       5,
       {"started", "hit:5", "out", "ranout", "count:0", "death:Enemy_0"}},
  };
  for (const StrikeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StrikeOne(EnemyType::regular, c.count);
    EXPECT_EQ(spawner->CurrentArrowCount(), c.left);
    EXPECT_EQ(StuckArrows(*enemies[0]).size(), c.stuck);
    EXPECT_EQ(record.Events, c.events);
    // Read from the expected events, so the death animation and the light haptic are tied to the
    // same expectation as the event list.
    const bool died = std::count(c.events.begin(), c.events.end(), "death:Enemy_0") == 1;
    EXPECT_EQ(enemies[0]->Animator->CurrentState() == "Death", died);
    EXPECT_EQ(HapticCount(sdk::HapticKind::LightImpact), died ? 1 : 0);
  }
}

// Shield is not a key of the record and still ends with 1 hit point. The enemies may share one
// place because nothing rides here; the values are read right after the build.
TEST_F(EnemyRunTest, HitPointsFollowTheRemoteRecordAndShieldsHaveOne) {
  SetRemote("EnemyHP", R"({"Giant": 20, "Regular": 6, "Minion": 4, "Horde": 2})");
  RunLevel level;
  level.Enemies = {{EnemyType::giant, 0.5},
                   {EnemyType::regular, 0.5},
                   {EnemyType::minion, 0.5},
                   {EnemyType::horde, 0.5},
                   {EnemyType::shield, 0.5}};
  BuildRun(level);
  std::vector<int32_t> hp;
  // enemies keeps the order of level.Enemies, so the hit points can be compared by position.
  for (Enemy* e : enemies) hp.push_back(e->Health()->maxHealth);
  EXPECT_EQ(hp, (std::vector<int32_t>{20, 6, 4, 2, 1}));
}

TEST_F(EnemyRunTest, StuckArrowsScatterAlongTheDiagonalWithinTheKindsRange) {
  SetRemote("EnemyHP", R"({"Giant": 200, "Regular": 200, "Minion": 200, "Horde": 200})");
  struct Case {
    EnemyType type;
    float lo, hi;
  };
  const std::vector<Case> cases = {
      {EnemyType::giant, -0.8f, 0.8f}, {EnemyType::regular, -0.3f, 0.2f}, {EnemyType::horde, -0.3f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TearDown();
    SetUp();
    // SetUp has just replaced the remote store, so the record is needed again before each build.
    // With 200 hit points all 150 arrows stick and the enemy survives.
    SetRemote("EnemyHP", R"({"Giant": 200, "Regular": 200, "Minion": 200, "Horde": 200})");
    StrikeOne(c.type, 150);
    const std::vector<Node*> stuck = StuckArrows(*enemies[0]);
    ASSERT_EQ(stuck.size(), 150u);
    const Vec3 chest = enemies[0]->GetNode().Find("Chest")->Position();
    float lowest = 1e9f, highest = -1e9f;
    for (Node* s : stuck) {
      const Vec3 d = s->Position() - chest;
      // Equal x and y offsets with no z offset put each arrow on one diagonal through the chest,
      // so d.x alone describes the scatter.
      EXPECT_NEAR(d.x, d.y, 1e-4f);
      EXPECT_NEAR(d.z, 0.0f, 1e-4f);
      lowest = std::min(lowest, d.x);
      highest = std::max(highest, d.x);
      // 90 degrees about world x, nothing about y or z.
      const Vec3 forward = s->Forward();
      EXPECT_NEAR(forward.y, -1.0f, 1e-4f);
    }
    const float width = c.hi - c.lo;
    EXPECT_GE(lowest, c.lo - 1e-4f);
    EXPECT_LE(highest, c.hi + 1e-4f);
    // The extremes must also come within a tenth of the width of each end, so arrows bunched in
    // the middle fail. For the giant the width is 1.6, which asks for an arrow below -0.64 and one
    // above 0.64. The fixed seed in SetUp keeps the draw the same from run to run.
    EXPECT_LT(lowest, c.lo + 0.1f * width);
    EXPECT_GT(highest, c.hi - 0.1f * width);
  }
}

// With 1 hit point, one strike takes one arrow: 30 - 1 = 29 left, one in the chest and one death.
// Arrows that struck separately would lower the count further.
TEST_F(EnemyRunTest, ThirtyArrowsEnteringOneEnemyMakeOneStrike) {
  SetRemote("EnemyHP", R"({"Regular": 1})");
  StrikeOne(EnemyType::regular, 30);
  EXPECT_EQ(spawner->CurrentArrowCount(), 29);
  EXPECT_EQ(StuckArrows(*enemies[0]).size(), 1u);
  EXPECT_EQ(std::count(record.Events.begin(), record.Events.end(), "death:Enemy_0"), 1);
}

struct CoinCase {
  const char* name;
  EnemyType type;
  int count;
  int32_t bonus;
  int32_t paid;
};

// The payment is the kind's own coins plus the bonus: 5 + 4 = 9 for the regular enemy, 10 + 0 for
// the giant, 0 + 3 for the shield.
TEST_F(EnemyRunTest, AKillPaysTheKindsCoinsPlusTheIncomeBonusOnce) {
  const std::vector<CoinCase> cases = {
      {"regular with a bonus of 4", EnemyType::regular, 12, 4, 9},
      {"giant without bonus", EnemyType::giant, 12, 0, 10},
      {"shield pays only its bonus", EnemyType::shield, 12, 3, 3},
      {"shield without bonus pays nothing", EnemyType::shield, 12, 0, 0},
      {"a survivor pays nothing", EnemyType::regular, 3, 4, 0},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<int32_t> credited;
    // Stores the size of each wallet change, so the length of the list tells one payment from the
    // same sum paid in parts.
    WalletAPI::Instance().OnWalletUpdated.Subscribe([&](WalletUpdate u) { credited.push_back(u.To - u.From); });
    StrikeOne(c.type, c.count, c.bonus);
    EXPECT_EQ(WalletAPI::Instance().Coins(), c.paid);
    Node* burst = enemies[0]->GetNode().Find("Burst");
    // Taken from the real hit points, so a changed default moves this expectation too, though not
    // the coins written in the table.
    const bool died = c.count >= enemies[0]->Health()->maxHealth;
    ASSERT_EQ(burst != nullptr, died);
    // A kill worth nothing still updates the wallet once, with a change of 0, as the shield
    // without bonus shows.
    EXPECT_EQ(credited.size(), died ? 1u : 0u);
    if (burst) {
      EXPECT_EQ(burst->LocalPosition(), Vec3(0.0f, 2.0f, 0.0f));
      EXPECT_EQ(burst->LocalScale(), Vec3(1.0f));
    }
  }
}

TEST_F(EnemyRunTest, TheRoadKillSwitchClearsMidTrackEnemiesAndSparesTheBosses) {
  struct Case {
    const char* value;  // nullptr: not set (default true)
    bool midShown;
  };
  const std::vector<Case> cases = {{nullptr, true}, {"true", true}, {"false", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    TearDown();
    SetUp();
    if (c.value) SetRemote("RoadKill", c.value);
    SetRemote("GameSpeed", "40");

    // The main scene's loader (asleep: it loads nothing here) and the switch beside it.
    Node& main = world->CreateNode("Main");
    main.SetActive(false);
    auto& loader = main.AddComponent<LevelLoader>();
    Node& roadKillNode = world->CreateNode("RoadKill");
    // The node sleeps while the component is added, so RoadKill has its LevelLoader by the time it
    // wakes.
    roadKillNode.SetActive(false);
    roadKillNode.AddComponent<RoadKill>().LevelLoader = &loader;
    roadKillNode.SetActive(true);

    RunLevel level;
    level.ActiveAtStart = 12;
    // The last flag makes the giant a boss, which BuildRun places outside the "MidEnemies" node.
    level.Enemies = {{EnemyType::regular, 0.3}, {EnemyType::giant, 0.5, 0.0f, true, true}};
    BuildRun(level);
    // Raised by hand because the sleeping loader will not do it, and after BuildRun because
    // gameplay and the enemies exist only then.
    loader.OnLevelLoaded.Raise(1, *gameplay);
    // ActiveSelf reads the enemy's own flag, so hiding just its parent would not pass.
    EXPECT_EQ(enemies[0]->GetNode().ActiveSelf(), c.midShown);
    EXPECT_TRUE(enemies[1]->GetNode().ActiveSelf());

    // A removed enemy never takes arrows and never pays.
    Press();
    ASSERT_TRUE(RideTo(0.4));
    // The ride ends at 0.4, before the giant at 0.5, so only the regular enemy matters: 12 - 5 = 7
    // arrows and 5 coins if it is there, 12 and 0 if it is not.
    EXPECT_EQ(spawner->CurrentArrowCount(), c.midShown ? 7 : 12);
    EXPECT_EQ(WalletAPI::Instance().Coins(), c.midShown ? 5 : 0);
  }
}

}  // namespace
}  // namespace quiver::testing
