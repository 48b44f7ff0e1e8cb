// The level ends as the shipped levels build them: both rigs in every level, hidden until the flow
// picks one, wired into Gameplay; and Level_1 played headless through its standard end, where an
// unspread throw misses the bosses and a fanned-out one reaches them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/TextLabel.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/core/Gameplay.h"
#include "game/economy/WalletAPI.h"
#include "game/levelend/ArrowThrower.h"
#include "game/levelend/ArrowsSpreader.h"
#include "game/levelend/LevelEndBonusWithMultipliers.h"
#include "game/levelend/MultiplierPlatform.h"
#include "game/levelend/StandardLevelEndPlatform.h"
#include "game/run/Enemy.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

// Loads shipped levels whole and checks the end that was chosen, from the wiring right after
// loading to a run played through to its win or loss. The cases share one pattern: the fixture is
// torn down and set up again, EndOfLevelType is set, and only then does StartWithLevel bring up
// the level, so the choice is in place when the rigs are shown or hidden. The played tests hold a
// pointer down until OnPassedFinishLine gives a count, let go, then run frames until
// OnLevelFinished or OnLevelFailed fires.
class LevelEndLevelTest : public testing::ShippedLevelsTest {};

TEST_F(LevelEndLevelTest, EveryShippedLevelHoldsBothEndsHiddenAndWiredIntoGameplay) {
  const struct {
    int level;
    int enemies;
    int bosses;
  } cases[] = {{1, 3, 1}, {2, 5, 1}, {3, 4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // GoogleTest has already run SetUp once and will run TearDown after the body, so tearing down
    // first keeps the calls paired while each case gets a fresh fixture.
    TearDown();
    SetUp();
    SetRemote("EndOfLevelType", "0");
    StartWithLevel(c.level);
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(gameplay->StandardLevelEndPlatform, nullptr);
    ASSERT_NE(gameplay->ArrowSpreader, nullptr);
    ASSERT_NE(gameplay->ArrowThrower, nullptr);
    ASSERT_NE(gameplay->LevelEndBonusWithMultipliers, nullptr);
    EXPECT_NE(gameplay->GatesNavigator, nullptr);
    EXPECT_TRUE(gameplay->StandardLevelEndPlatform->GetNode().ActiveSelf()) << "the standard end was chosen";
    EXPECT_FALSE(gameplay->LevelEndBonusWithMultipliers->GetNode().ActiveSelf()) << "the other stays hidden";
    EXPECT_FALSE(gameplay->ArrowThrower->GetNode().ActiveSelf()) << "the thrower waits for the throw";

    const ArrowThrower& thrower = *gameplay->ArrowThrower;
    ASSERT_EQ(static_cast<int>(thrower.Enemies.size()), c.enemies);
    int bosses = 0;
    for (const Enemy* enemy : thrower.Enemies) {
      bosses += enemy->IsBossEnemy() ? 1 : 0;
      EXPECT_NE(enemy->GetNode().GetComponent<BoxCollider>(), nullptr) << enemy->GetNode().Name();
      EXPECT_FALSE(enemy->GetNode().IsDescendantOf(*world->FindWithTag("MidEnemies")));
    }
    EXPECT_EQ(bosses, c.bosses);
    // Gameplay's list must join the navigator's enemies with the thrower's: in level 2 it is five
    // longer than the navigator's. An end enemy left out of it breaks the equality.
    EXPECT_EQ(gameplay->AllEnemies().size(), gameplay->GatesNavigator->AllEnemies().size() + thrower.Enemies.size());
    ASSERT_NE(gameplay->ArrowSpreader->Wide, nullptr);
    ASSERT_NE(gameplay->ArrowSpreader->CloseUp, nullptr);
    EXPECT_LT(gameplay->ArrowSpreader->Wide->Priority(), 10);
    EXPECT_LT(gameplay->ArrowSpreader->CloseUp->Priority(), 10);

    const LevelEndBonusWithMultipliers& bonus = *gameplay->LevelEndBonusWithMultipliers;
    ASSERT_NE(bonus.Computer, nullptr);
    ASSERT_NE(bonus.FinishLine, nullptr);
    ASSERT_NE(bonus.BonusCamera, nullptr);
    EXPECT_LT(bonus.BonusCamera->Priority(), 10);
    // A hard stop, because the loop below indexes labels by platform: a sixth platform would read
    // past the array.
    ASSERT_EQ(bonus.Platforms.size(), 5u);
    const char* labels[] = {"x2.2", "x3.6", "x5.2", "x7.0", "x9.0"};
    for (size_t k = 0; k < bonus.Platforms.size(); ++k) {
      const Node& node = bonus.Platforms[k]->GetNode();
      const TextLabel* label = node.GetComponentInChildren<TextLabel>(true);
      ASSERT_NE(label, nullptr);
      // Pairs label k with platform k, so the order of Platforms counts too: the list must climb
      // from x2.2 to x9.0.
      EXPECT_EQ(label->Text, labels[k]);
      const BoxCollider* trigger = node.GetComponent<BoxCollider>();
      ASSERT_NE(trigger, nullptr);
      EXPECT_TRUE(trigger->IsTrigger);
    }
  }
}

TEST_F(LevelEndLevelTest, TheBonusEndIsTheRigShownWhenRemoteConfigurationPicksIt) {
  // Both values must lead to the bonus rig; the standard end is picked with "0" in the other
  // tests.
  for (const char* type : {"1", "2"}) {
    SCOPED_TRACE(type);
    TearDown();
    SetUp();
    SetRemote("EndOfLevelType", type);
    StartWithLevel(1);
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_FALSE(gameplay->StandardLevelEndPlatform->GetNode().ActiveSelf());
    EXPECT_TRUE(gameplay->LevelEndBonusWithMultipliers->GetNode().ActiveSelf());
    EXPECT_EQ(world->Resolve(gameplay->LevelEndBonusWithMultipliers->BonusCamera->Follow()),
              world->FindWithTag("ArrowHolder"));
  }
}

}  // namespace
}  // namespace quiver

namespace quiver {
namespace {

struct ThrowCase {
  const char* what;
  int level;
  float dragPixels;  // sideways drag during the spread; 0 = none
  bool won;
};

// The first level's boss stands where any throw meets it; from level 3 the bosses stand wide.
TEST_F(LevelEndLevelTest, AnUnspreadThrowFellsTheFirstBossButMissesWideOnesThatAFanFells) {
  const ThrowCase cases[] = {
      {"level 1, no spread", 1, 0.0f, true},
      {"level 3, no spread", 3, 0.0f, false},
      {"level 3, a quarter-screen fan", 3, 270.0f, true},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SetRemote("EndOfLevelType", "0");
    StartWithLevel(c.level);
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr);
    // Starts at -1 because a count of 0 would still mean the line was crossed; the wait below ends
    // at any value from 0 up.
    int passed = -1;
    int finished = 0;
    int failed = 0;
    // Starts as a reason the test does not expect, so missed_boss at the end can only have come
    // from the event.
    LevelFailReason reason = LevelFailReason::out_of_arrows;
    gameplay->OnPassedFinishLine.Subscribe([&](int32_t n) { passed = n; });
    gameplay->OnLevelFinished.Subscribe([&] { ++finished; });
    gameplay->OnLevelFailed.Subscribe([&](LevelFailReason r, int32_t) {
      ++failed;
      reason = r;
    });
    Input& input = world->GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
    ASSERT_TRUE(host->RunUntil([&] { return passed >= 0; }, 60 * 40)) << "the swarm never crossed the finish line";
    // The finger that steered the run has to lift here; still held, it would be taken as the
    // spread's own press once the gate opens.
    input.QueueEvent({PointerEvent::Kind::Up, 0, {540.0f, 600.0f}});
    // A press made before the gate opens is anchored wherever the finger is when it does, so an
    // early drag would lose its length. The wait also leaves ample time before the throw, which is
    // asked for two seconds into the spread.
    host->RunSeconds(0.4f);  // past the spread's gate
    if (c.dragPixels != 0.0f) {
      input.QueueEvent({PointerEvent::Kind::Down, 0, {300.0f, 600.0f}});
      host->RunFrame();
      // Moves in a later frame than the press, so that the press anchors at 300 and the move is
      // measured from there. 270 of 1080 pixels is a quarter screen, a spread of 0.5, which puts
      // the arrows 30 * 0.5 + 1 = 16 times as far out sideways.
      input.QueueEvent({PointerEvent::Kind::Move, 0, {300.0f + c.dragPixels, 600.0f}});
      host->RunFrame();
      input.QueueEvent({PointerEvent::Kind::Up, 0, {300.0f + c.dragPixels, 600.0f}});
    }
    ASSERT_TRUE(host->RunUntil([&] { return finished + failed > 0; }, 60 * 12)) << "the throw never ended";
    // Both counters are checked, so a level that reports a win and a loss together fails whichever
    // result the case expects.
    EXPECT_EQ(finished, c.won ? 1 : 0) << passed << " arrows crossed";
    EXPECT_EQ(failed, c.won ? 0 : 1) << passed << " arrows crossed";
    if (!c.won) {
      EXPECT_EQ(reason, LevelFailReason::missed_boss);
    }
  }
}

}  // namespace
}  // namespace quiver

namespace quiver {
namespace {

TEST_F(LevelEndLevelTest, OnLevelOneTheBonusRunRidesOverEveryPlatformToItsFinishLineAndWins) {
  for (const char* type : {"1", "2"}) {
    SCOPED_TRACE(type);
    TearDown();
    SetUp();
    SetRemote("EndOfLevelType", type);
    StartWithLevel(1);
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr);
    int passed = -1;
    int finished = 0;
    int failed = 0;
    gameplay->OnPassedFinishLine.Subscribe([&](int32_t n) { passed = n; });
    gameplay->OnLevelFinished.Subscribe([&] { ++finished; });
    gameplay->OnLevelFailed.Subscribe([&](LevelFailReason, int32_t) { ++failed; });
    Input& input = world->GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
    ASSERT_TRUE(host->RunUntil([&] { return passed >= 0; }, 60 * 40)) << "the swarm never crossed the finish line";
    input.QueueEvent({PointerEvent::Kind::Up, 0, {540.0f, 600.0f}});
    const LevelEndBonusWithMultipliers& bonus = *gameplay->LevelEndBonusWithMultipliers;
    // The multiplier is back at 1 by the time the run ends, so its peak has to be caught on the
    // way: the predicate samples it each time it is asked and keeps the largest value.
    float highest = 1.0f;
    ASSERT_TRUE(host->RunUntil(
        [&] {
          highest = std::max(highest, WalletAPI::Instance().Multiplier);
          return finished + failed > 0;
        },
        60 * 30))
        << "the bonus run never ended";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(bonus.IsFinished());
    // The holder must have left the run track for the bonus spline, which is what carries the
    // swarm over the platforms.
    EXPECT_EQ(world->FindWithTag("ArrowHolder")->GetComponent<SplineFollower>()->GetSpline(), bonus.Computer);
    // Checked platform by platform, since the peak alone would not show that one in the middle was
    // passed by.
    for (const MultiplierPlatform* platform : bonus.Platforms) EXPECT_TRUE(platform->IsExited());
    EXPECT_NEAR(highest, 9.0f, 1e-4f) << "every platform raised the multiplier";
    EXPECT_FLOAT_EQ(WalletAPI::Instance().Multiplier, 1.0f);
  }
}

}  // namespace
}  // namespace quiver
