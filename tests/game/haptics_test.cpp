/*
 * Checks which haptic kind each game moment plays, and that a trigger takes effect inside the
 * call. The tests fire triggers on the process-wide HapticAPI and read back what its Feedback()
 * recorded. That record would outlive a test, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/services/HapticAPI.h"
#include "sdk/haptics/HapticKind.h"

namespace quiver {
namespace {

using sdk::HapticKind;

class HapticAPITest : public ::testing::Test {
 protected:
  void SetUp() override { HapticAPI::ResetForTests(); }
  void TearDown() override { HapticAPI::ResetForTests(); }
};

struct TriggerCase {
  const char* moment;
  std::function<void(HapticAPI&)> trigger;
  HapticKind kind;
};

TEST_F(HapticAPITest, EachGameMomentPlaysItsKindOnceAndAtOnce) {
  const TriggerCase cases[] = {
      {"an enemy dies", [](HapticAPI& h) { h.TriggerEnemyKill(); }, HapticKind::LightImpact},
      {"the swarm passes a gate", [](HapticAPI& h) { h.TriggerGatePassed(); }, HapticKind::HeavyImpact},
      {"a popup starts to hide", [](HapticAPI& h) { h.TriggerButtonPressed(); }, HapticKind::HeavyImpact},
      {"the last boss goes down", [](HapticAPI& h) { h.TriggerLevelSuccess(); }, HapticKind::Success},
      {"a shield is hit", [](HapticAPI& h) { h.TriggerShieldHit(); }, HapticKind::Warning},
      {"an upgrade button is tapped", [](HapticAPI& h) { h.Trigger(HapticKind::HeavyImpact); },
       HapticKind::HeavyImpact},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.moment);
    // The fixture resets per test, not per row. Without this the second row would find two kinds
    // in Played() and fail.
    HapticAPI::ResetForTests();
    HapticAPI& haptics = HapticAPI::Instance();
    c.trigger(haptics);
    // Comparing the whole list catches a wrong kind, a missing play and a double play in one
    // check.
    EXPECT_EQ(haptics.Feedback().Played(), std::vector<HapticKind>{c.kind});
  }
}

TEST_F(HapticAPITest, RapidTriggersAreNeitherQueuedNorDropped) {
  HapticAPI& haptics = HapticAPI::Instance();
  for (int i = 0; i < 5; ++i) haptics.TriggerEnemyKill();
  haptics.TriggerGatePassed();
  // No frame or wait separates the calls, so five kills must already count as 5, neither merged
  // into one nor held back for later.
  EXPECT_EQ(haptics.Feedback().Count(HapticKind::LightImpact), 5);
  EXPECT_EQ(haptics.Feedback().Count(HapticKind::HeavyImpact), 1);
  EXPECT_EQ(haptics.Feedback().Played().back(), HapticKind::HeavyImpact);
}

TEST_F(HapticAPITest, IsOneFacadeForTheWholeProcess) {
  HapticAPI& first = HapticAPI::Instance();
  first.TriggerEnemyKill();
  EXPECT_EQ(&HapticAPI::Instance(), &first);
  EXPECT_EQ(HapticAPI::Instance().Feedback().Played().size(), 1u);
}

}  // namespace
}  // namespace quiver
