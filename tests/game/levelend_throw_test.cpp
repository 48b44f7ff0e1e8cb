// The throw of the standard end: bosses and other enemies dying in various orders, the success
// feedback, the one report, and the quiet-time end with "CanFailAtLevelEnd" on and off.

#include <string>
#include <vector>

#include "levelend_fixture.h"

namespace quiver::testing {
namespace {

// Drives ArrowThrower on a small rig, without real hits: arrows fly, but enemies die only when a
// test calls Kill. BuildThrower must come first, then StartThrow, which hands over the shown
// arrows and two callbacks that count wins and failures. From there the tests either kill enemies
// in a chosen order or let game time pass, and compare the counters and the report time. SetUp
// clears those records because the table tests rebuild the fixture several times within one test
// object.
class ThrowTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    reports.clear();
    won = 0;
    failed = 0;
    reportedAt = -1.0;
  }

  // bosses first, then others; named Boss_k / Other_k.
  void BuildThrower(int bosses, int others) {
    BuildSwarm(6, 6);
    Node& rig = world->CreateNode("StandardEnd");
    Node& throwerNode = rig.CreateChild("Thrower");
    thrower = &throwerNode.AddComponent<ArrowThrower>();
    // Hidden until the throw, so that the tests can see Throw itself switch the node on.
    throwerNode.SetActive(false);
    for (int i = 0; i < bosses + others; ++i) {
      const bool boss = i < bosses;
      Node& node = rig.CreateChild(boss ? "Boss_" + std::to_string(i) : "Other_" + std::to_string(i - bosses));
      node.AddComponent<EnemyHealth>();
      Enemy& enemy = node.AddComponent<Enemy>();
      enemy.IsBoss = boss;
      // Position in this list is the index Kill takes, bosses first: with two bosses and three
      // others, index 3 is Other_1.
      thrower->Enemies.push_back(&enemy);
    }
    host->RunFrame();
  }

  void StartThrow() {
    thrower->Throw(
        shown,
        [this] {
          reports.push_back("won@" + std::to_string(Now()));
          won++;
        },
        [this] {
          reports.push_back("failed");
          failed++;
          reportedAt = Now();
        });
    // Throw is called between frames, so the thrower first updates in the next one, a step later
    // than Now().
    throwStartedAt = Now() + LEVELEND_STEP;  // the thrower's first active frame
  }

  // An enemy of the platform dies (its health ran out).
  void Kill(int index) {
    Enemy& enemy = *thrower->Enemies[static_cast<size_t>(index)];
    // Raises the event directly and leaves the health as it was. Listeners run inside the call,
    // which is why tests can read won straight after Kill, with no frame between.
    enemy.OnOutOfHitPoints.Raise(enemy, *enemy.GetNode().GetComponent<EnemyHealth>());
  }

  ArrowThrower* thrower = nullptr;
  std::vector<std::string> reports;
  int won = 0;
  int failed = 0;
  double reportedAt = -1.0;
  double throwStartedAt = 0.0;
};

// A success feedback is due for each death that leaves no boss standing, the winning one included.
// With deaths {0, 1, 2} and bosses 0 and 1, the win comes at position 1 and deaths 1 and 2 each
// give one, so 2.
struct DeathOrderCase {
  const char* name;
  int bosses;
  int others;
  std::vector<int> deaths;         // enemy indexes, in order, one per 0.5 s
  std::vector<int> wonAfterDeath;  // won reported right after this death (index into deaths), or none
  int successFeedbacks;
};

TEST_F(ThrowTest, TheLevelIsWonTheMomentTheLastBossDiesAndReportedOnce) {
  const DeathOrderCase cases[] = {
      {"two bosses, then another enemy", 2, 3, {0, 1, 2}, {1}, 2},
      {"others first, then both bosses", 2, 3, {2, 3, 0, 4, 1}, {4}, 1},
      {"one boss only", 1, 0, {0}, {0}, 1},
      {"no boss: the first death wins", 0, 3, {1, 2}, {0}, 2},
      {"bosses only, in reverse order", 3, 0, {2, 1, 0}, {2}, 1},
  };
  for (const DeathOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildThrower(c.bosses, c.others);
    StartThrow();
    host->RunFrame();
    EXPECT_TRUE(thrower->GetNode().ActiveSelf());
    EXPECT_EQ(thrower->BossCount(), c.bosses);
    for (size_t d = 0; d < c.deaths.size(); ++d) {
      host->RunSeconds(0.5f);
      Kill(c.deaths[d]);
      // Stays true for the deaths after the winning one, so those must leave won at 1.
      const bool wonNow = !c.wonAfterDeath.empty() && d >= static_cast<size_t>(c.wonAfterDeath[0]);
      EXPECT_EQ(won, wonNow ? 1 : 0) << "after death " << d;
      if (wonNow) {
        EXPECT_FALSE(thrower->GetNode().ActiveSelf());
        EXPECT_FALSE(thrower->IsCheckingForLevelFailed());
      }
    }
    host->RunSeconds(6.0f);  // long past any time-out
    EXPECT_EQ(won, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(SuccessFeedbacks(), c.successFeedbacks);
  }
}

TEST_F(ThrowTest, ABossLeftStandingEndsTheLevelAtTheFirstCheckMoreThanThreeSecondsAfterTheLastDeath) {
  const struct {
    const char* canFail;  // nullptr: not configured
    int won;
    int failed;
  } cases[] = {{nullptr, 0, 1}, {"true", 0, 1}, {"false", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.canFail ? c.canFail : "default");
    TearDown();
    SetUp();
    // With nullptr the key is left unset, which tests the default: it must act like "true".
    if (c.canFail) SetRemote("CanFailAtLevelEnd", c.canFail);
    BuildThrower(2, 1);
    StartThrow();
    host->RunSeconds(1.5f);
    Kill(0);
    const double lastDeath = Now();
    // Stops at the first frame strictly past three seconds, or sooner if a report comes early; the
    // report must still be outstanding there.
    host->RunUntil([&] { return won + failed > 0 || Now() > lastDeath + 3.0; }, 1000);
    EXPECT_EQ(won + failed, 0) << "reported before the quiet time";
    host->RunUntil([&] { return won + failed > 0; }, 1000);
    EXPECT_EQ(won, c.won);
    EXPECT_EQ(failed, c.failed);
    const double at = Now();
    EXPECT_GT(at, lastDeath + 3.0);
    // The time-out is only noticed at a periodic check, so the report may lag by one interval,
    // plus two frames of slack.
    EXPECT_LE(at, lastDeath + 3.0 + ArrowThrower::CHECK_INTERVAL + 2 * LEVELEND_STEP);
    EXPECT_FALSE(thrower->GetNode().ActiveSelf());
    EXPECT_TRUE(thrower->IsDispatched());
    // The last boss dying after the report: the success feedback only.
    Kill(1);
    host->RunSeconds(1.0f);
    EXPECT_EQ(SuccessFeedbacks(), 1);
    EXPECT_EQ(won, c.won);
    EXPECT_EQ(failed, c.failed);
  }
}

// With no death to count from, the limit is four seconds from waking, not three.
TEST_F(ThrowTest, WithoutAnyDeathTheReportComesJustOverFourSecondsAfterTheThrowerWakes) {
  BuildThrower(1, 2);
  StartThrow();
  host->RunUntil([&] { return failed > 0 || Now() > throwStartedAt + 4.0; }, 1000);
  EXPECT_EQ(failed, 0);
  host->RunUntil([&] { return failed > 0; }, 1000);
  ASSERT_EQ(failed, 1);
  EXPECT_GT(reportedAt, throwStartedAt + 4.0);
  EXPECT_LE(reportedAt, throwStartedAt + 4.0 + ArrowThrower::CHECK_INTERVAL + 2 * LEVELEND_STEP);
}

TEST_F(ThrowTest, StoppingTheCheckLeavesTheOutcomeToTheBosses) {
  BuildThrower(1, 0);
  StartThrow();
  host->RunFrame();
  thrower->StopLevelFailChecking();
  // Twice the four seconds after which an untouched check would have reported.
  host->RunSeconds(8.0f);
  EXPECT_EQ(won + failed, 0);
  Kill(0);
  EXPECT_EQ(won, 1);
}

TEST_F(ThrowTest, EveryArrowFliesStraightAheadAtSixteenUnitsASecond) {
  BuildThrower(1, 0);
  std::vector<Vec3> before;
  // Taken before the throw and in the order of shown, so index i means the same arrow in both
  // lists.
  for (const Arrow* arrow : shown) before.push_back(arrow->GetNode().LocalPosition());
  StartThrow();
  host->RunSeconds(1.0f);
  for (size_t i = 0; i < shown.size(); ++i) {
    const Vec3 now = shown[i]->GetNode().LocalPosition();
    EXPECT_FLOAT_EQ(now.x, before[i].x);
    EXPECT_FLOAT_EQ(now.y, before[i].y);
    // Allows one frame of travel either way: 16 / 64 = 0.25 units, plus a little for rounding.
    EXPECT_NEAR(now.z - before[i].z, 16.0f, 16.0f * LEVELEND_STEP + 1e-3f);
  }
}

}  // namespace
}  // namespace quiver::testing
