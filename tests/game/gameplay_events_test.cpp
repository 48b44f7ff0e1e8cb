/*
 * Checks how a Gameplay passes its events to subscribers, both on its own instance and through the
 * process-wide failure event. A Listener turns what it hears into lines of text in a list owned by
 * the test, and RaiseEverything fires the events in a fixed order, so a single list comparison
 * covers arguments, order and count. The process-wide event outlives each Gameplay, so a test that
 * subscribes to it must unsubscribe before it ends. The last test swaps scenes in a headless world
 * to show that an unloaded level stays silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/Gameplay.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Subscribes to every event of a Gameplay and writes what it heard into a shared list.
struct Listener {
  // Held by reference, so the list must outlive the listener.
  std::vector<std::string>& heard;
  // The handlers capture this listener's address and a copy of the name, so the listener must stay
  // in place as long as the gameplay can raise events. Following two gameplays under different
  // names keeps their lines apart.
  void Follow(Gameplay& gameplay, const std::string& name) {
    gameplay.OnGameStarted.Subscribe([this, name] { heard.push_back(name + " started"); });
    gameplay.OnPassedFinishLine.Subscribe(
        [this, name](int32_t n) { heard.push_back(name + " finish line " + std::to_string(n)); });
    gameplay.OnLevelFinished.Subscribe([this, name] { heard.push_back(name + " won"); });
    gameplay.OnLevelFailed.Subscribe([this, name](LevelFailReason reason, int32_t arrows) {
      // Writes the reason as its number, so the expected texts depend on the order of the enum:
      // missed_boss with 4 arrows gives "failed 1 4", out_of_arrows with none gives "failed 0 0".
      heard.push_back(name + " failed " + std::to_string(static_cast<int>(reason)) + " " + std::to_string(arrows));
    });
    gameplay.OnNextLevelRequested.Subscribe([this, name] { heard.push_back(name + " next"); });
    gameplay.OnRestartLevelRequested.Subscribe([this, name] { heard.push_back(name + " restart"); });
    gameplay.OnClaimedLevelEndMultiplyOffer.Subscribe([this, name] { heard.push_back(name + " claimed"); });
  }
};

// Raises seven events once each. The expected list and the count of 7 in the tests below follow
// this order and number, so a new event here changes them too.
void RaiseEverything(Gameplay& gameplay) {
  gameplay.HandleGameStarted();
  gameplay.RaisePassedFinishLine(12);
  gameplay.RaiseLevelFinished();
  gameplay.RaiseClaimedLevelEndMultiplyOffer();
  gameplay.RaiseLevelFailed(LevelFailReason::missed_boss, 4);
  gameplay.RaiseNextLevelRequested();
  gameplay.RaiseRestartLevelRequested();
}

TEST(GameplayEvents, AFreshGameplayRaisesEveryEventWithNoListenersWithoutFailing) {
  Gameplay gameplay;
  EXPECT_EQ(gameplay.OnGameStarted.Count(), 1u);  // the do-nothing handler
  RaiseEverything(gameplay);
}

TEST(GameplayEvents, ListenersHearTheEventsWithTheirArgumentsInOrder) {
  std::vector<std::string> heard;
  Listener listener{heard};
  Gameplay gameplay;
  listener.Follow(gameplay, "A");
  RaiseEverything(gameplay);
  EXPECT_EQ(heard, (std::vector<std::string>{"A started", "A finish line 12", "A won", "A claimed", "A failed 1 4",
                                             "A next", "A restart"}));
}

TEST(GameplayEvents, TheFailedFlowRaisesTheProcessWideEventRightAfterTheLevelsOwn) {
  std::vector<std::string> heard;
  Listener listener{heard};
  Gameplay gameplay;
  listener.Follow(gameplay, "A");
  // Writes to the same list as the listener, which makes the order between the level's own event
  // and the process-wide one visible.
  const SubscriptionId id = Gameplay::levelFailed().Subscribe([&] { heard.push_back("levelFailed"); });
  gameplay.RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
  // The handler refers to this test's local list, and the next test expects the process-wide event
  // to be empty, so it must be removed here.
  Gameplay::levelFailed().Unsubscribe(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"A failed 0 0", "levelFailed"}));
}

TEST(GameplayEvents, TheProcessWideEventStartsEmptyAndIsSkippedWithoutSubscribers) {
  EXPECT_TRUE(Gameplay::levelFailed().Empty());
  Gameplay gameplay;
  gameplay.RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
  // Checked again because raising without subscribers must not leave a handler behind.
  EXPECT_TRUE(Gameplay::levelFailed().Empty());
}

TEST(GameplayEvents, AHandlerSubscribedTwiceRunsTwiceUntilUnsubscribedOnce) {
  struct Counter {
    int runs = 0;
    void HandleLevelFinished() { ++runs; }
  } counter;
  Gameplay gameplay;
  gameplay.OnLevelFinished.Subscribe(&counter, &Counter::HandleLevelFinished);
  gameplay.OnLevelFinished.Subscribe(&counter, &Counter::HandleLevelFinished);
  gameplay.RaiseLevelFinished();
  EXPECT_EQ(counter.runs, 2);
  // Removes one of the two equal subscriptions: the first raise ran both, giving 2, and the second
  // runs the one left, giving 3.
  gameplay.OnLevelFinished.Unsubscribe(&counter, &Counter::HandleLevelFinished);
  gameplay.RaiseLevelFinished();
  EXPECT_EQ(counter.runs, 3);
}

TEST(GameplayEvents, AListenerOfTwoLevelsHearsOnlyTheLevelStillLoaded) {
  World world;
  world.Scenes().SetBuildList({{"Level_1", [](Scene& s) { s.CreateNode("Gameplay").AddComponent<Gameplay>(); }},
                               {"Level_2", [](Scene& s) { s.CreateNode("Gameplay").AddComponent<Gameplay>(); }}});
  HeadlessHost host(world);
  std::vector<std::string> heard;
  Listener listener{heard};

  world.Scenes().LoadSceneAsync("Level_1");
  host.RunFrame();
  listener.Follow(*world.FindObjectOfType<Gameplay>(), "A");
  // The unload of the only scene and the load of its successor are both requested before the next
  // frame, which carries out the whole swap.
  world.Scenes().UnloadSceneAsync(0);
  world.Scenes().LoadSceneAsync("Level_2");
  host.RunFrame();
  // Makes sure the lookup below can only find the new level's Gameplay.
  ASSERT_EQ(world.FindObjectsOfType<Gameplay>().size(), 1u);
  Gameplay& levelB = *world.FindObjectOfType<Gameplay>();
  listener.Follow(levelB, "B");
  RaiseEverything(levelB);
  for (const std::string& line : heard) EXPECT_EQ(line[0], 'B') << line;
  // One line for each event raised: the listener heard the new level, and heard nothing twice.
  EXPECT_EQ(heard.size(), 7u);
}

}  // namespace
}  // namespace quiver
