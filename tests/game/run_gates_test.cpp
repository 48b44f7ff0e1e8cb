// Gates and the swarm's count: one change per crossing, twins, the start guard, running out,
// saturation, the look of a gate and the moving gate's sweep.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/ui/TextLabel.h"
#include "game/run/Arrow.h"
#include "game/run/ArrowSpawner.h"
#include "game/run/Door.h"
#include "game/run/GatesNavigator.h"
#include "game/run/MovingDoor.h"
#include "run_fixture.h"

namespace quiver::testing {
namespace {

// Adds a ride through a single gate, used for the arithmetic of the count. Other tests raise a
// door's OnDoorHit by hand where the order of crossings matters and the ride does not.
class GateRunTest : public RunTest {
 protected:
  // One row of one gate at 20 % of a 200-unit track; the swarm rides through it with every arrow.
  void RideThroughOneGate(PassThroughBonus bonus, int32_t amount, int poolSize, int startCount) {
    SetRemote("GameSpeed", "40");
    RunLevel level;
    level.PoolSize = poolSize;
    // The fixture can only show arrows it has, so the start is capped at the pool here, and a
    // larger count is set on the spawner after the build.
    level.ActiveAtStart = std::min(poolSize, startCount);
    // Only the operation and the amount are given; the gate keeps its defaults, so it is centred,
    // 3.8 wide and still.
    level.Rows = {{0.2, 0.0f, {{bonus, amount}}}};
    BuildRun(level);
    if (startCount > poolSize) spawner->SetInitialArrowCount(startCount, false);
    // Removes the events of the build and of setting the larger count, so the cases list only what
    // follows the press.
    record.Events.clear();
    Press();
    ASSERT_TRUE(RideTo(0.3));
  }
};

// One gate operation with its start and expected counts. startCount may exceed poolSize, as the
// count is not bound to the arrows that can be shown.
struct CountCase {
  const char* name;
  PassThroughBonus bonus;
  int32_t amount;
  int poolSize;
  int startCount;
  int32_t expected;
  std::vector<std::string> events;  // in order, from the first press on
};

// Results below zero stop at 0 (3 - 5), division truncates (7 / 2 = 3), and a quotient of 0 (3 /
// 5) empties the swarm just as a subtraction does. Results too large for 32 bits stop at INT_MAX:
// 2000000000 * 3 would be 6000000000.
TEST_F(GateRunTest, EachCrossingChangesTheCountOnceWhateverNumberOfArrowsEnter) {
  const std::vector<CountCase> cases = {
      {"add", PassThroughBonus::add, 5, 20, 10, 15, {"started", "count:15"}},
      {"substract to zero", PassThroughBonus::substract, 5, 20, 3, 0, {"started", "out", "ranout", "count:0"}},
      {"substract leaving some", PassThroughBonus::substract, 4, 20, 10, 6, {"started", "count:6"}},
      {"divide below the operand", PassThroughBonus::divide, 5, 20, 3, 0, {"started", "out", "ranout", "count:0"}},
      {"divide equal to the operand", PassThroughBonus::divide, 5, 20, 5, 1, {"started", "count:1"}},
      {"divide truncates", PassThroughBonus::divide, 2, 20, 7, 3, {"started", "count:3"}},
      {"multiply beyond the pool", PassThroughBonus::multiply, 3, 40, 200, 600, {"started", "count:600"}},
      {"addition saturates",
       PassThroughBonus::add,
       5,
       20,
       INT_MAX - 1,
       INT_MAX,
       {"started", "count:" + std::to_string(INT_MAX)}},
      {"multiplication saturates",
       PassThroughBonus::multiply,
       3,
       20,
       2000000000,
       INT_MAX,
       {"started", "count:" + std::to_string(INT_MAX)}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RideThroughOneGate(c.bonus, c.amount, c.poolSize, c.startCount);
    EXPECT_EQ(spawner->CurrentArrowCount(), c.expected);
    EXPECT_EQ(record.Events, c.events);
    // The arrows on screen stop at the pool's size while the count goes on: 600 with a pool of 40
    // shows 40.
    EXPECT_EQ(VisibleArrows(), std::min<int64_t>(c.expected, c.poolSize));
    // Several arrows enter the gate, so a single heavy haptic shows that the crossing was handled
    // once.
    EXPECT_EQ(HapticCount(sdk::HapticKind::HeavyImpact), 1);
  }
}

TEST_F(GateRunTest, RunningOutRaisesBeforeTheArrowsAreHidden) {
  SetRemote("GameSpeed", "40");
  RunLevel level;
  level.ActiveAtStart = 3;
  level.Rows = {{0.2, 0.0f, {{PassThroughBonus::substract, 5}}}};
  BuildRun(level);
  // Stays -1 if the event is never raised, which the check for 3 would catch.
  int shownWhenOut = -1;
  // Looks at the pool from inside the event. The three arrows must still be shown then, so a
  // listener can use them before they are hidden.
  spawner->OnRanOutOfArrows.Subscribe([&] { shownWhenOut = VisibleArrows(); });
  Press();
  ASSERT_TRUE(RideTo(0.3));
  EXPECT_EQ(shownWhenOut, 3);
  EXPECT_EQ(VisibleArrows(), 0);
  EXPECT_EQ(record.RanOut, 1);
}

// The operation is refused and logged, yet the crossing still announces the unchanged count, so
// "count:8" is expected.
TEST_F(GateRunTest, ADivideGateWithAnOperandBelowOneChangesNothingAndLogs) {
  for (int32_t operand : {0, -2}) {
    SCOPED_TRACE(operand);
    TearDown();
    SetUp();
    // Created inside the loop, so each operand has to produce the message itself and cannot pass
    // on the one logged before.
    LogCapture log;
    log.SetQuiet(true);
    RideThroughOneGate(PassThroughBonus::divide, operand, 20, 8);
    EXPECT_EQ(spawner->CurrentArrowCount(), 8);
    EXPECT_EQ(record.Events, (std::vector<std::string>{"started", "count:8"}));
    EXPECT_TRUE(log.ContainsSubstring("a divide gate needs an operand of at least 1"));
  }
}

// The swarm starts with the default 10 arrows, so the left twin gives 10 * 2 = 20 and the right
// one 10 - 5 = 5. If both counted, the result would be neither.
TEST_F(GateRunTest, SideBySideTwinsCountOnceForTheSideTheSwarmTakes) {
  struct Case {
    const char* name;
    float dragPixels;  // a full screen width pins the mover at that side
    int32_t expected;
  };
  const std::vector<Case> cases = {{"left twin multiplies", -1080.0f, 20}, {"right twin subtracts", 1080.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SetRemote("GameSpeed", "40");
    RunLevel level;
    level.Rows = {
        {0.2, 0.0f, {{PassThroughBonus::multiply, 2, -1.0f, 1.8f}, {PassThroughBonus::substract, 5, 1.0f, 1.8f}}}};
    BuildRun(level);
    Press();
    // Gives the press a frame of its own, so the move that follows is a drag of a finger already
    // down.
    host->RunFrame();
    MoveBy(c.dragPixels);
    ASSERT_TRUE(RideTo(0.3));
    EXPECT_EQ(spawner->CurrentArrowCount(), c.expected);

    // The other twin touched afterwards (what its trigger raises) changes nothing.
    Door& other = *rows[0][c.dragPixels < 0 ? 1 : 0];
    other.OnDoorHit.Raise(other, other.Bonus, other.Amount);
    EXPECT_EQ(spawner->CurrentArrowCount(), c.expected);
    EXPECT_EQ(HapticCount(sdk::HapticKind::HeavyImpact), 1);
  }
}

// The start of the track acts like a crossing at 0, so a gate at 0.005 is refused and only the +2
// counts: 12. Behind a gate at 0.3, one at 0.309 is refused (11) and one at 0.311 counts (10 + 1 +
// 2 = 13).
TEST_F(GateRunTest, GatesCloserThanOneHundredthOfTheTrackCountAsOneCrossing) {
  struct Case {
    const char* name;
    double first, second;
    int32_t expected;  // from 10 through +1 then +2
  };
  const std::vector<Case> cases = {
      {"a gate near the start is never counted", 0.005, 0.5, 12},
      {"a gate at 0.01 from the start counts", 0.0101, 0.5, 13},
      {"a second row 0.009 behind is ignored", 0.3, 0.309, 11},
      {"a second row 0.011 behind counts", 0.3, 0.311, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RunLevel level;
    level.Rows = {{c.first, 0.0f, {{PassThroughBonus::add, 1}}}, {c.second, 0.0f, {{PassThroughBonus::add, 2}}}};
    BuildRun(level);
    // Raises the hits in track order without a press or a ride, so only the rows' percents decide
    // what counts.
    for (auto& row : rows) row[0]->OnDoorHit.Raise(*row[0], row[0]->Bonus, row[0]->Amount);
    EXPECT_EQ(spawner->CurrentArrowCount(), c.expected);
  }
}

// The rows are one unit apart on a track of 100. After the first x2, 20 arrows fill at least four
// rows of five, laid out 3 * 0.4 = 1.2 deep, so some can stand behind a row the head has left.
TEST_F(GateRunTest, RowsOneHundredthApartEachCountOnceWhileNewlyShownArrowsRideThroughThem) {
  // A deep formation: the arrows a gate shows stand behind the swarm's head, so they ride into
  // rows the head has already passed, which must not count those rows again.
  struct Case {
    const char* name;
    GateSpec first, second;
    int32_t expected;  // from 10
  };
  const std::vector<Case> cases = {
      {"+5 then +7", {PassThroughBonus::add, 5}, {PassThroughBonus::add, 7}, 22},
      {"x2 then x2", {PassThroughBonus::multiply, 2}, {PassThroughBonus::multiply, 2}, 40},
      {"-4 then x3", {PassThroughBonus::substract, 4}, {PassThroughBonus::multiply, 3}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SetRemote("GameSpeed", "20");
    RunLevel level;
    level.TrackLength = 100.0f;
    // Larger than the highest count of 40, so each counted arrow can be shown and VisibleArrows
    // must equal the count.
    level.PoolSize = 300;
    level.ActiveAtStart = 10;
    level.ArrowSpacing = 0.4f;  // the swarm is deeper than the gap between the rows
    // A gap of 0.01 is enough for both rows to count, while the 0.009 of the test above is not.
    level.Rows = {{0.30, 0.0f, {c.first}}, {0.31, 0.0f, {c.second}}};
    BuildRun(level);
    Press();
    ASSERT_TRUE(RideTo(0.45));
    EXPECT_EQ(spawner->CurrentArrowCount(), c.expected);
    EXPECT_EQ(VisibleArrows(), c.expected);
    EXPECT_EQ(HapticCount(sdk::HapticKind::HeavyImpact), 2) << "one buzz a row";
  }
}

// Traces 10 * 2 = 20, + 7 = 27, + 1 = 28. A repeat that counted would change the sum: the twin's
// -5, for instance, would turn 27 into 22. The three heavy haptics match the three rows.
TEST_F(GateRunTest, ARowCountsOnceByItsFirstGateHoweverOftenItsGatesAreEnteredLater) {
  // Raised by hand, in the order a swarm that weaves between close rows would enter them.
  RunLevel level;
  level.ActiveAtStart = 10;
  level.Rows = {
      {0.30, 0.0f, {{PassThroughBonus::multiply, 2, -1.0f, 1.8f}, {PassThroughBonus::substract, 5, 1.0f, 1.8f}}},
      {0.31, 0.0f, {{PassThroughBonus::add, 7}}},
      {0.50, 0.0f, {{PassThroughBonus::add, 1}}}};
  BuildRun(level);
  // Raises the door's event with its own operation and amount, with no arrow or collider involved.
  const auto enter = [](Door& door) { door.OnDoorHit.Raise(door, door.Bonus, door.Amount); };
  enter(*rows[0][0]);  // x2: 20
  enter(*rows[1][0]);  // +7: 27
  enter(*rows[0][1]);  // the first row's twin: nothing
  enter(*rows[0][0]);  // the first row again: nothing
  enter(*rows[1][0]);  // the second row again: nothing
  enter(*rows[2][0]);  // +1: 28
  enter(*rows[0][0]);  // far behind now: still nothing
  EXPECT_EQ(spawner->CurrentArrowCount(), 28);
  EXPECT_EQ(HapticCount(sdk::HapticKind::HeavyImpact), 3);
}

// A start count of 1 means no override: the level's 6 arrows stay and nothing is announced. The
// later 4 is a real override and gives exactly one count event.
TEST_F(GateRunTest, StartingCountOfOneKeepsTheLevelsOwnSize) {
  RunLevel level;
  level.ActiveAtStart = 6;
  BuildRun(level);
  record.Events.clear();
  spawner->SetInitialArrowCount(1, true);
  EXPECT_EQ(spawner->CurrentArrowCount(), 6);
  EXPECT_TRUE(record.Events.empty());

  spawner->SetInitialArrowCount(4, true);
  EXPECT_EQ(spawner->CurrentArrowCount(), 4);
  EXPECT_EQ(VisibleArrows(), 4);
  EXPECT_EQ(record.Events, std::vector<std::string>{"count:4"});
}

TEST_F(GateRunTest, RemovingNothingFromAnEmptySwarmRunsOutAgain) {
  RunLevel level;
  level.ActiveAtStart = 2;
  BuildRun(level);
  record.Events.clear();
  spawner->DecrementArrows(2);
  // The swarm is already empty and nothing is taken, yet the result of 0 raises the whole sequence
  // again. Running out is judged by the resulting count, so listeners must cope with hearing it
  // more than once.
  spawner->DecrementArrows(0);
  EXPECT_EQ(record.Events, (std::vector<std::string>{"out", "ranout", "count:0", "out", "ranout", "count:0"}));
}

// Only 4 of the 20 arrows are shown, but the checks cover the whole pool.
TEST_F(GateRunTest, EveryArrowOfThePoolWigglesInZWithinItsRange) {
  RunLevel level;
  level.ActiveAtStart = 4;
  BuildRun(level);
  // The start values lie far outside the possible positions, so the first frame replaces both.
  std::vector<float> lowest(arrows.size(), 1e9f), highest(arrows.size(), -1e9f);
  for (int frame = 0; frame < 300; ++frame) {
    host->RunFrame();
    for (size_t i = 0; i < arrows.size(); ++i) {
      const float z = arrows[i]->GetNode().LocalPosition().z;
      lowest[i] = std::min(lowest[i], z);
      highest[i] = std::max(highest[i], z);
    }
  }
  for (size_t i = 0; i < arrows.size(); ++i) {
    SCOPED_TRACE(i);
    // The target is an absolute local z in [0.1, 0.3]: every arrow, hidden ones too, heads there.
    EXPECT_LT(lowest[i], highest[i]);
    // Only the upper end is checked. The arrows are laid out at z from 0 down to -0.36 and have to
    // travel to the range, so their lowest values lie below 0.1.
    EXPECT_LE(highest[i], 0.3f + 1e-5f);
  }
  spawner->StopArrowWiggling();
  std::vector<float> stopped;
  for (Arrow* a : arrows) stopped.push_back(a->GetNode().LocalPosition().z);
  host->RunFrames(30);
  // Exact equality is meant: once stopped, z must not be written with even a slightly different
  // value.
  for (size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i]->GetNode().LocalPosition().z, stopped[i]);
}

// Add and multiply are blue, substract and divide red. With AreAllGatesBlue the last two turn blue
// as well, but their labels still show the real operation.
TEST_F(GateRunTest, AGateShowsItsSignAndGlassAndAllBlueOnlyRecolours) {
  struct Case {
    PassThroughBonus bonus;
    int32_t amount;
    bool allBlue;
    // The divide labels are written as two adjacent literals because a hex escape would otherwise
    // take the digit 3 as part of itself.
    const char* label;
    bool blue;
  };
  const std::vector<Case> cases = {
      {PassThroughBonus::add, 10, false, "+10", true},
      {PassThroughBonus::substract, 5, false, "-5", false},
      {PassThroughBonus::multiply, 2, false, "x2", true},
      {PassThroughBonus::divide, 3, false,
       "\xC3\xB7"
       "3",
       false},
      {PassThroughBonus::substract, 5, true, "-5", true},
      {PassThroughBonus::divide, 3, true,
       "\xC3\xB7"
       "3",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    if (c.allBlue) SetRemote("AreAllGatesBlue", "true");
    World& w = *world;
    Node& gate = w.CreateNode("Gate");
    // Kept asleep until the fields are filled, because the look is applied on waking and needs the
    // label, the glass and both materials.
    gate.SetActive(false);
    auto& door = gate.AddComponent<Door>();
    door.Bonus = c.bonus;
    door.Amount = c.amount;
    door.Red = Material{{1, 0, 0}, 0.5f, true};
    door.Blue = Material{{0, 0, 1}, 0.5f, true};
    door.Label = &w.CreateNode("Label", &gate).AddComponent<TextLabel>();
    door.Glass = &gate.AddComponent<MeshRenderer>(MeshKind::Box);
    gate.SetActive(true);
    EXPECT_EQ(door.Label->Text, c.label);
    EXPECT_EQ(door.Glass->Surface, c.blue ? door.Blue : door.Red);
  }
}

TEST_F(GateRunTest, AnOperationOutsideTheFourShowsNoSignLogsAndLeavesTheCount) {
  LogCapture log;
  log.SetQuiet(true);
  RunLevel level;
  level.ActiveAtStart = 7;
  level.Rows = {{0.4, 0.0f, {{PassThroughBonus::add, 4}}}};
  BuildRun(level);

  Door& door = *rows[0][0];
  // The build has already applied the look of a proper add gate, so the bad value is put in
  // afterwards and ApplyLook is called by hand. The label then shows the bare amount, "4", without
  // a sign.
  door.Bonus = static_cast<PassThroughBonus>(9);
  door.Label = &door.GetNode().AddComponent<TextLabel>();
  door.ApplyLook();
  EXPECT_EQ(door.Label->Text, "4");
  EXPECT_TRUE(log.ContainsSubstring("argument \"bonus\" is out of range"));

  // Crossing it does no arithmetic, but the count is still announced.
  record.Events.clear();
  door.OnDoorHit.Raise(door, door.Bonus, door.Amount);
  EXPECT_EQ(spawner->CurrentArrowCount(), 7);
  EXPECT_EQ(record.Events, std::vector<std::string>{"count:7"});
}

// The sweep is 1.9 minus the row's offset, so the gate's far point is always 1.9 from the track's
// centre: an offset of 2.5 moves it by -0.6 and one of -1.0 by 2.9. An offset of 1.9 leaves it
// standing.
TEST_F(GateRunTest, AMovingGateSweepsOutToOnePointNineAndBack) {
  struct Case {
    float offset;
    float expectedMove;
  };
  const std::vector<Case> cases = {{1.9f, 0.0f}, {2.5f, -0.6f}, {0.0f, 1.9f}, {-1.0f, 2.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    TearDown();
    SetUp();
    RunLevel level;
    level.Rows = {{0.5, c.offset, {{PassThroughBonus::add, 1, 0.0f, 1.0f, true, 0.5f}}}};
    BuildRun(level);
    // The component is on the Row node, the gate's parent, not on the gate.
    auto* moving = rows[0][0]->GetNode().Parent()->GetComponent<MovingDoor>();
    ASSERT_NE(moving, nullptr);
    EXPECT_NEAR(moving->xMovementValue, c.expectedMove, 1e-5f);
    float lowest = 1e9f, highest = -1e9f;
    // The frames must last long enough for the gate, with a Duration of 0.5, to reach both ends of
    // its sweep; a slower gate would need more of them.
    for (int frame = 0; frame < 120; ++frame) {
      host->RunFrame();
      const float x = rows[0][0]->GetNode().LocalPosition().x;
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
    // The gate starts at local x = 0 and may move either way, so 0 is one end of the range and the
    // movement the other: for -0.6 the lowest is -0.6 and the highest 0.
    EXPECT_NEAR(lowest, std::min(0.0f, c.expectedMove), 1e-3f);
    EXPECT_NEAR(highest, std::max(0.0f, c.expectedMove), 1e-3f);
  }
}

}  // namespace
}  // namespace quiver::testing
