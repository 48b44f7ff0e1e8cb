// The whole road of one level in the real game, headless: every event the level raises, in its
// order and each once, for a won level (claimed and declined), a level lost on the track and one
// lost at the standard end; and the level the loader plays next.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/content/level/LevelBuilder.h"
#include "game/content/level/LevelLoading.h"
#include "game/core/Gameplay.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/WinPopupRenderer.h"
#include "orchestrator_fixture.h"
#include "shipped_levels_fixture.h"

namespace quiver::testing {
namespace {

// Level_1 as shipped, or with its gates replaced by one gate across the track that takes every
// arrow: the swarm runs out on the track.
// Level 1, emptied by a "-1000" gate on the track, or with its boss moved out of an unsteered
// throw's reach (the first level's boss stands where any throw meets it).
LevelFile LevelOne(bool emptiedOnTheTrack, bool bossOutOfReach) {
  std::optional<LevelFile> level = LoadLevel(1);
  EXPECT_TRUE(level.has_value());
  if (!level) return {};
  if (bossOutOfReach) {
    for (LevelEndEnemy& enemy : level->StandardEnd.Enemies) {
      if (enemy.Boss) enemy.Place[0] = 4.0f;
    }
  }
  if (emptiedOnTheTrack) {
    LevelGateRow row;
    row.At = 0.2;
    row.HasAt = true;
    row.Middle.Present = true;
    row.Middle.Op = "substract";
    row.Middle.Amount = 1000;
    row.Middle.HasAmount = true;
    level->Gates = {row};
  }
  return *level;
}

enum class Ending { Claim, Decline, Retry };

struct RoadCase {
  const char* what;
  const char* endType;  // "EndOfLevelType"
  bool emptiedOnTheTrack;
  Ending ending;
  bool bossOutOfReach;
  // The events with "N" for the number of arrows that crossed the finish line.
  std::vector<std::string> order;
  const char* nextScene;  // what the loader plays afterwards
};

class EventOrderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    events.clear();
    SetLevelDirectory(ShippedLevelsFolder().string());
    _levelFailed = Gameplay::levelFailed().Subscribe([this] { events.push_back({"levelFailed", 0.0}); });
  }
  void TearDown() override {
    Gameplay::levelFailed().Unsubscribe(_levelFailed);
    GameTest::TearDown();
    SetLevelDirectory("");
  }

  std::vector<FlowEvent> events;

 private:
  SubscriptionId _levelFailed{};
};

TEST_F(EventOrderTest, EachLevelRaisesItsEventsInOrderOnceAndTheLoaderFollows) {
  const RoadCase cases[] = {
      {"won, the multiplied coins claimed",
       "1",
       false,
       Ending::Claim,
       false,
       {"started", "finish:N", "finished", "claimed", "next"},
       "Level_2"},
      {"won, the plain coins taken",
       "2",
       false,
       Ending::Decline,
       false,
       {"started", "finish:N", "finished", "next"},
       "Level_2"},
      {"lost on the track",
       "0",
       true,
       Ending::Retry,
       false,
       {"started", "failed:out_of_arrows:0", "levelFailed", "restart"},
       "Level_1"},
      {"lost at the standard end",
       "0",
       false,
       Ending::Retry,
       true,
       {"started", "finish:N", "failed:missed_boss:N", "levelFailed", "restart"},
       "Level_1"},
  };
  for (const RoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SetRemote("EndOfLevelType", c.endType);
    const LevelFile level = LevelOne(c.emptiedOnTheTrack, c.bossOutOfReach);
    StartGame([level](Scene& scene, int32_t n) {
      if (n == 1) {
        ASSERT_TRUE(BuildLevelFromFile(scene, level, "Level_1.json"));
      } else {
        ASSERT_TRUE(BuildLevelScene(scene, n));
      }
    });
    Gameplay* gameplay = LoadedGameplay();
    ASSERT_NE(gameplay, nullptr);
    RecordEvents(*gameplay, events, *world);
    int crossed = -1;
    gameplay->OnPassedFinishLine.Subscribe([&](int32_t n) { crossed = n; });

    // Ride without steering; the swarm keeps its narrow formation to the end.
    Input& input = world->GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 600.0f}});
    host->RunFrames(2);
    input.QueueEvent({PointerEvent::Kind::Up, 0, {540.0f, 600.0f}});
    const GameplayState open = c.ending == Ending::Retry ? GameplayState::Failed : GameplayState::Won;
    ASSERT_TRUE(host->RunUntil([&] { return gameplay->State() == open; }, 60 * 60)) << "the level never ended";

    host->RunSeconds(c.ending == Ending::Decline ? 3.5f : 1.5f);  // the popup is up (and its decline shown)
    switch (c.ending) {
      case Ending::Claim:
        gameplay->WinPopupRenderer->HandleAcceptTapped();
        break;
      case Ending::Decline:
        gameplay->WinPopupRenderer->HandleRejectTapped();
        break;
      case Ending::Retry:
        gameplay->LosePopupRenderer->Hide();
        break;
    }
    ASSERT_TRUE(host->RunUntil([&] { return Loader().IsChangingLevel(); }, 60 * 15)) << "the level was never left";
    FinishLevelChange();
    ASSERT_NE(LoadedGameplay(), nullptr);
    EXPECT_EQ(LoadedLevelName(), c.nextScene);

    std::vector<std::string> expected;
    for (std::string name : c.order) {
      const size_t at = name.find(":N");
      if (at != std::string::npos) name.replace(at + 1, 1, std::to_string(crossed));
      expected.push_back(name);
    }
    EXPECT_EQ(Names(events), expected);
    if (c.order[1] == "finish:N") {
      EXPECT_GT(crossed, 0);
    }
  }
}

}  // namespace
}  // namespace quiver::testing
