// Every enemy of a shipped level shows its hit points until the swarm strikes it; a struck enemy
// flashes for a moment, and each death throws a burst of shards that is gone half a second later.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "game/run/Enemy.h"
#include "game/run/EnemyHealth.h"
#include "game/run/GatesNavigator.h"
#include "game/ui/EnemyHitFeedback.h"
#include "game/ui/EnemyHitPoints.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

using EnemyFeedbackTest = testing::ShippedLevelsTest;

// One ride covers the whole life of the feedback: the labels are checked before the touch, the
// first struck frame is examined for each enemy, and after the finish the flashes and bursts must
// run out in turn.
TEST_F(EnemyFeedbackTest, HitPointsShowUntilTheStrikeWhichFlashesAndEachDeathBursts) {
  StartWithLevel(2);
  host->RunSeconds(0.2f);
  const auto enemies = world->FindObjectsOfType<Enemy>();
  ASSERT_FALSE(enemies.empty());
  for (const Enemy* enemy : enemies) {
    const EnemyHitPoints* points = enemy->GetNode().GetComponent<EnemyHitPoints>();
    ASSERT_NE(points, nullptr) << enemy->GetNode().Name();
    ASSERT_NE(points->Label(), nullptr);
    EXPECT_EQ(points->Label()->GetText(), std::to_string(enemy->Health()->maxHealth)) << enemy->GetNode().Name();
    EXPECT_GT(points->Label()->GetNode().Position().y, enemy->GetNode().Position().y + 1.0f) << "over the enemy";
    // The ride below uses this component without a null check, so its presence is established
    // here.
    EXPECT_NE(enemy->GetNode().GetComponent<EnemyHitFeedback>(), nullptr);
  }

  // A finger holds the middle of the screen: a straight ride, which wins level 2 through its enemies.
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 700.0f}});
  const GatesNavigator* navigator = world->FindObjectOfType<GatesNavigator>();
  ASSERT_NE(navigator, nullptr);
  // Remembers enemies already examined, so each is judged only on the first frame its hit is seen.
  std::set<const Enemy*> struck;
  int deaths = 0, flashesSeen = 0, deathsWithoutBurst = 0;
  for (const Enemy* enemy : enemies) {
    // Subscribing changes the enemy, while the loop holds it as const. The handler writes to the
    // local counter, which stays in scope for the frames this test runs.
    const_cast<Enemy*>(enemy)->OnOutOfHitPoints.Subscribe([&deaths](Enemy&, EnemyHealth&) { ++deaths; });
  }
  // Gives up after 3600 frames, so a ride that never reaches the finish cannot hang the test.
  for (int frame = 0; frame < 60 * 60 && !navigator->IsLevelFinishPassed(); ++frame) {
    const int deathsBefore = deaths;
    host->RunFrame();
    // The handlers raise the counter during the frame, so a higher count means a death in this
    // very frame, and a burst must already exist when it ends. Two deaths in one frame add at most
    // one miss.
    if (deaths > deathsBefore && world->FindObjectsOfType<HitBurst>().empty()) ++deathsWithoutBurst;
    for (const Enemy* enemy : enemies) {
      // The pointers were collected before the ride and are still read after a death, so this
      // relies on dead enemies staying in the scene.
      if (!enemy->Health()->gotAlreadyHit || struck.count(enemy)) continue;
      struck.insert(enemy);
      const auto* feedback = enemy->GetNode().GetComponent<EnemyHitFeedback>();
      if (feedback->Flashing()) ++flashesSeen;
      EXPECT_FALSE(enemy->GetNode().GetComponent<EnemyHitPoints>()->Label()->GetNode().ActiveInHierarchy())
          << "struck, " << enemy->GetNode().Name() << " has nothing left to count";
    }
  }
  // With nothing struck, the equality below would hold as 0 == 0 and prove nothing.
  ASSERT_FALSE(struck.empty()) << "the straight ride strikes some enemy of level 2";
  EXPECT_EQ(flashesSeen, static_cast<int>(struck.size())) << "every struck enemy flashes on the frame it is struck";
  // The small margin lets a flash begun on the ride's last frame run out.
  host->RunSeconds(EnemyHitFeedback::FLASH_SECONDS + 0.05f);
  for (const Enemy* enemy : struck) EXPECT_FALSE(enemy->GetNode().GetComponent<EnemyHitFeedback>()->Flashing());
  EXPECT_GT(deaths, 0);
  EXPECT_EQ(deathsWithoutBurst, 0) << "each death shows its burst at once";
  // Counted from after the flash wait, so even a death during that wait has had the full burst
  // time.
  host->RunSeconds(EnemyHitFeedback::BURST_SECONDS + 0.1f);
  EXPECT_TRUE(world->FindObjectsOfType<HitBurst>().empty()) << "the bursts are gone";
}

}  // namespace
}  // namespace quiver
