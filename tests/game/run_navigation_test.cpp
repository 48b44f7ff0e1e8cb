// The navigator: the first press, steering the formation, the finish line and the level failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/drag/FingerMovementReader.h"
#include "engine/drag/ManualTranslate.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/spline/SplineFollower.h"
#include "game/core/Gameplay.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/Enemy.h"
#include "game/run/FinishLine.h"
#include "game/run/GatesNavigator.h"
#include "run_fixture.h"

namespace quiver::testing {
namespace {

// The top third of the screen is a button.
class TopBandIsInterface : public InterfaceHitTester {
 public:
  [[nodiscard]] bool IsOverInterface(Vec2 p) const override { return p.y > 1280.0f; }
};

class NavigatorTest : public RunTest {
 protected:
  // Two arrows a unit either side of the centre, a curve of 2 all along, the finger held down with
  // the mover right of centre at 0.5.
  void HoldTwoArrowsRightOfCentre() {
    RunLevel level;
    level.Formation = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    level.Curve = KeyframeCurve({{0.0f, 2.0f}, {1.0f, 2.0f}});
    BuildRun(level);
    SetMoverX(0.5f);
    Press();
  }
};

TEST_F(NavigatorTest, APressOverTheInterfaceDoesNotStartTheRideButTheNextPressElsewhereDoesOnce) {
  SetRemote("GameSpeed", "9.5");
  RunLevel level;
  BuildRun(level);
  TopBandIsInterface band;
  world->GetSystem<Input>().SetInterfaceHitTester(&band);

  Press({540.0f, 1500.0f});
  host->RunFrames(5);
  Release();
  host->RunFrames(2);
  EXPECT_EQ(record.GameStarted, 0);
  EXPECT_FALSE(navigator->IsStarted());
  EXPECT_EQ(holder->FollowSpeed, 0.0f);
  EXPECT_EQ(holder->Percent(), 0.0);

  for (int press = 0; press < 3; ++press) {
    Press({540.0f, 400.0f});
    host->RunFrames(3);
    Release();
    host->RunFrames(2);
  }
  EXPECT_EQ(record.GameStarted, 1);
  EXPECT_EQ(holder->FollowSpeed, 9.5f);
  world->GetSystem<Input>().SetInterfaceHitTester(nullptr);
}

TEST_F(NavigatorTest, TheDragMultiplierComesFromTouchSensitivity) {
  SetRemote("TouchSensitivity", "4");
  BuildRun(RunLevel{});
  EXPECT_EQ(navigator->fingerMovementReader->Multiplier, 4.0f);
}

struct SteerCase {
  const char* name;
  float moverX;
  std::vector<float> expected;  // new local x of the arrows at -1, 0 and 2
};

TEST_F(NavigatorTest, SteeringFansTheFormationOutTowardTheSideOfTheMover) {
  // Curve: 1 at the far left rising to 3 at the far right, so s = 1 + 2t.
  // Right of centre, from the largest x (2, anchor 0.5): c + 2|c - 0.5| / s.
  // Otherwise, from the smallest x (-1, anchor -0.25):   c - 2|c + 0.25| / s.
  const std::vector<SteerCase> cases = {
      {"centre counts as left (t = 0.5, s = 2)", 0.0f, {-1.75f, -0.25f, -0.25f}},
      {"just right of centre (t = 0.6, s = 2.2)", 0.2f, {-1.0f + 3.0f / 2.2f, 1.0f / 2.2f, 2.0f + 3.0f / 2.2f}},
      {"far left (t = 0, s = 1)", -1.0f, {-2.5f, -0.5f, -2.5f}},
      {"far right (t = 1, s = 3)", 1.0f, {0.0f, 1.0f / 3.0f, 3.0f}},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RunLevel level;
    level.Formation = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}, {2.0f, 0.0f, -1.0f}};
    level.ActiveAtStart = 2;  // hidden arrows are steered too
    level.Curve = KeyframeCurve({{0.0f, 1.0f}, {1.0f, 3.0f}});
    BuildRun(level);
    SetMoverX(c.moverX);
    Press();
    host->RunFrame();
    for (size_t i = 0; i < arrows.size(); ++i) {
      EXPECT_NEAR(arrows[i]->GetNode().LocalPosition().x, c.expected[i], 1e-5f) << "arrow " << i;
    }
  }
}

TEST_F(NavigatorTest, ASwarmThatOutgrowsTheRoadClosesUpAtOnceAndOneThatFitsIsLeftAlone) {
  // s = 3 everywhere. Far right, from the largest x (2, anchor 0.5): c + 2|c - 0.5| / 3 gives
  // 0, 1/3 and 3 at scale 1; far left the two first reach -1.5 and -1/6. Two arrows shown thus stay
  // within 2.5 of the centre wherever the mover is: they fit the road (half-width 3, arrows keep 0.1
  // inside). The third reaches 1 + 3 at the far right, so the formation draws together to
  // (2.9 - 1) / 3 of its width, the fan's formula applied to it unchanged.
  RunLevel level;
  level.Formation = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}, {2.0f, 0.0f, -1.0f}};
  level.ActiveAtStart = 2;
  level.Curve = KeyframeCurve({{0.0f, 3.0f}, {1.0f, 3.0f}});
  level.RoadHalfWidth = 3.0f;
  BuildRun(level);
  SetMoverX(1.0f);
  Press();
  host->RunFrame();
  const std::vector<float> wide = {0.0f, 1.0f / 3.0f, 3.0f};
  for (size_t i = 0; i < arrows.size(); ++i) {
    EXPECT_NEAR(arrows[i]->GetNode().LocalPosition().x, wide[i], 1e-5f) << "fits: arrow " << i;
  }
  EXPECT_EQ(navigator->FormationScale(), 1.0f);

  Release();
  host->RunFrame();
  spawner->SetInitialArrowCount(3, false);  // a third arrow shows while the pointer is up
  const float scale = (3.0f - GatesNavigator::ROAD_EDGE_MARGIN - 1.0f) / 3.0f;
  EXPECT_NEAR(navigator->FormationScale(), scale, 1e-5f);
  for (size_t i = 0; i < arrows.size(); ++i) {
    EXPECT_NEAR(arrows[i]->GetNode().LocalPosition().x, scale * wide[i], 1e-5f) << "closed up: arrow " << i;
  }
}

TEST_F(NavigatorTest, SteeringStartsAfreshFromTheFormationOnEveryHeldFrameAndHoldsWhileUp) {
  HoldTwoArrowsRightOfCentre();
  host->RunFrames(10);  // the same place every frame: nothing piles up
  // e = 1, anchor 0.25: -1 + 2 * 1.25 / 2 and 1 + 2 * 0.75 / 2.
  EXPECT_NEAR(arrows[0]->GetNode().LocalPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(arrows[1]->GetNode().LocalPosition().x, 1.75f, 1e-5f);
  Release();
  host->RunFrame();
  SetMoverX(-0.5f);
  host->RunFrames(3);
  EXPECT_NEAR(arrows[0]->GetNode().LocalPosition().x, 0.25f, 1e-5f);
}

TEST_F(NavigatorTest, AnArrowPushedAcrossWhileTheMoverHoldsStillIsSteeredBackNextFrame) {
  HoldTwoArrowsRightOfCentre();
  host->RunFrames(3);
  const Vec3 steered = arrows[1]->GetNode().LocalPosition();
  EXPECT_NEAR(steered.x, 1.75f, 1e-5f);
  for (const float pushedTo : {0.0f, -0.0f, 5.0f}) {
    SCOPED_TRACE(pushedTo);
    arrows[1]->GetNode().SetLocalPosition({pushedTo, steered.y, steered.z});
    host->RunFrame();
    EXPECT_EQ(arrows[1]->GetNode().LocalPosition().x, steered.x);
    EXPECT_NEAR(arrows[0]->GetNode().LocalPosition().x, 0.25f, 1e-5f);
  }
}

TEST_F(NavigatorTest, AFlatZeroCurveLeavesTheArrowsInPlaceAndLogsOnce) {
  LogCapture log;
  log.SetQuiet(true);
  RunLevel level;
  level.Formation = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  level.Curve = KeyframeCurve({{0.0f, 0.0f}, {1.0f, 0.0f}});
  BuildRun(level);
  Press();
  host->RunFrames(5);
  EXPECT_EQ(arrows[0]->GetNode().LocalPosition().x, -1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(NavigatorTest, TheFinishLineHandsOverOnlyTheVisibleArrowsAndGlidesTheMoverHome) {
  SetRemote("GameSpeed", "40");
  RunLevel level;
  level.PoolSize = 20;
  level.ActiveAtStart = 20;
  level.FinishPercent = 0.3;
  BuildRun(level);
  spawner->SetInitialArrowCount(12, false);
  LogCapture log;
  log.SetQuiet(true);
  Press();
  host->RunFrame();
  MoveBy(540.0f);  // half the screen: the mover to x = 1
  host->RunFrame();
  int finishEvents = 0;
  finish->OnFinishLinePassed.Subscribe([&] { ++finishEvents; });
  ASSERT_TRUE(RideToFinish());

  // Dispatched at once, while the pointer is still held.
  ASSERT_EQ(record.Finished, 1);
  ASSERT_EQ(record.FinishedArrows.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(record.FinishedArrows[i], arrows[i]);
  EXPECT_FALSE(navigator->GetNode().ActiveSelf());
  EXPECT_FALSE(navigator->manualTranslate->Enabled());
  const auto crossed = std::find_if(log.Lines().begin(), log.Lines().end(),
                                    [](const LogLine& l) { return l.text == "Crossed finish line"; });
  ASSERT_NE(crossed, log.Lines().end());
  ASSERT_NE(crossed + 1, log.Lines().end());
  EXPECT_EQ((crossed + 1)->text, "Resetting left right mover to zero");

  // Steering is off: dragging no longer moves the mover, which glides to x = 0, z = 0 in 0.5 s.
  EXPECT_GT(mover->LocalPosition().x, 0.5f);
  const float steeredX = arrows[0]->GetNode().LocalPosition().x;
  MoveBy(-1080.0f);
  host->RunFrames(31);
  EXPECT_NEAR(mover->LocalPosition().x, 0.0f, 1e-6f);
  EXPECT_NEAR(mover->LocalPosition().z, 0.0f, 1e-6f);
  EXPECT_EQ(arrows[0]->GetNode().LocalPosition().x, steeredX);
  EXPECT_EQ(finishEvents, 1);  // every arrow entered; it fired once

  // Running out after the finish is not reported to the level flow.
  spawner->DecrementArrows(100);
  EXPECT_EQ(record.RanOut, 0);
}

TEST_F(NavigatorTest, TheLevelFailingStopsTheRideButNotTheSteering) {
  SetRemote("GameSpeed", "40");
  RunLevel level;
  level.Formation = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  level.Curve = KeyframeCurve({{0.0f, 2.0f}, {1.0f, 2.0f}});
  BuildRun(level);
  Press();
  host->RunFrames(10);
  gameplay->RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
  EXPECT_EQ(holder->FollowSpeed, 0.0f);
  const double stoppedAt = holder->Percent();
  SetMoverX(0.5f);
  host->RunFrames(5);
  EXPECT_EQ(holder->Percent(), stoppedAt);
  EXPECT_NEAR(arrows[0]->GetNode().LocalPosition().x, 0.25f, 1e-5f);
}

TEST_F(NavigatorTest, AllEnemiesListsTheMidTrackEnemiesButNotTheBosses) {
  RunLevel level;
  level.Enemies = {{EnemyType::regular, 0.4}, {EnemyType::giant, 0.6, 0.0f, true, true}, {EnemyType::minion, 0.5}};
  BuildRun(level);
  const std::vector<Enemy*> all = navigator->AllEnemies();
  EXPECT_EQ(all, (std::vector<Enemy*>{enemies[0], enemies[2]}));
}

}  // namespace
}  // namespace quiver::testing
