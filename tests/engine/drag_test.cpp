// Touch drag: the finger-movement reader turns a drag into the same distance on every screen size,
// the manual translate moves its node along its chosen axes by it, and the clamp holds the node
// within its limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/drag/FingerMovementReader.h"
#include "engine/drag/LocalPositionClamp.h"
#include "engine/drag/ManualTranslate.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// The swarm's sideways mover with its three drag components, and a finger to drag it with.
struct DragFixture {
  World world;
  HeadlessHost host{world};
  Input& input = world.GetSystem<Input>();
  Node& mover = world.CreateNode("LeftRightMover");
  FingerMovementReader& reader = mover.AddComponent<FingerMovementReader>();
  ManualTranslate& translate = mover.AddComponent<ManualTranslate>();
  LocalPositionClamp& clamp = mover.AddComponent<LocalPositionClamp>();
  Vec2 finger{0.0f};

  explicit DragFixture(Vec2 screen = {1080.0f, 1920.0f}) {
    input.SetScreenSize(screen);
    input.SetMultiTouchEnabled(false);
    clamp.X.Limited = false;  // most cases look at the unclamped drag
  }

  void Press(Vec2 at) {
    finger = at;
    input.QueueEvent({PointerEvent::Kind::Down, 0, at});
    host.RunFrame();
  }
  // Moves the held finger by `by` pixels over `frames` frames, one even step per frame.
  void Drag(Vec2 by, int frames) {
    for (int i = 0; i < frames; ++i) {
      finger += by / static_cast<float>(frames);
      input.QueueEvent({PointerEvent::Kind::Move, 0, finger});
      host.RunFrame();
    }
  }
  void Release() {
    input.QueueEvent({PointerEvent::Kind::Up, 0, finger});
    host.RunFrame();
  }
};

// [SECTION] the reader

struct ScreenCase {
  Vec2 Screen;
  float Multiplier;
  float Moved;  // expected sideways movement for a drag across the full width
};

class DragAcrossTheScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DragAcrossTheScreen, MovesTheSameDistanceOnEveryScreenSize) {
  DragFixture f(GetParam().Screen);
  f.reader.Multiplier = GetParam().Multiplier;
  f.Press({0.0f, 300.0f});
  f.Drag({GetParam().Screen.x, 0.0f}, 12);
  ExpectNear(f.mover.LocalPosition(), {GetParam().Moved, 0.0f, 0.0f});
}

const ScreenCase kScreenCases[] = {
    {{1080.0f, 1920.0f}, 10.0f, 2.0f},  // the default multiplier: the mover's whole -1..1 range
    {{720.0f, 1280.0f}, 10.0f, 2.0f},  {{1440.0f, 3200.0f}, 10.0f, 2.0f},
    {{1080.0f, 1920.0f}, 5.0f, 1.0f},  {{750.0f, 1334.0f}, 20.0f, 4.0f},
};
INSTANTIATE_TEST_SUITE_P(Screens, DragAcrossTheScreen, ::testing::ValuesIn(kScreenCases));

TEST(FingerMovementReader, ReadsTheFramesMovementScaledByTheScreenWidth) {
  DragFixture f({800.0f, 1600.0f});
  f.Press({100.0f, 100.0f});
  f.finger += Vec2(40.0f, -20.0f);
  f.input.QueueEvent({PointerEvent::Kind::Move, 0, f.finger});
  f.host.RunFrame();
  const Vec2 delta = f.reader.Delta();
  EXPECT_NEAR(delta.x, 40.0f / 800.0f * 10.0f * 0.2f, 1e-6f);
  EXPECT_NEAR(delta.y, -20.0f / 800.0f * 10.0f * 0.2f, 1e-6f);
}

TEST(FingerMovementReader, ReadsNothingWhileThePointerIsUpOrTheReaderIsDisabled) {
  DragFixture f;
  f.input.QueueEvent({PointerEvent::Kind::Move, 0, {500.0f, 500.0f}});  // a hovering mouse
  f.host.RunFrame();
  EXPECT_EQ(f.reader.Delta(), Vec2(0.0f));
  f.Press({500.0f, 500.0f});
  f.reader.SetEnabled(false);
  f.Drag({300.0f, 0.0f}, 3);
  EXPECT_EQ(f.reader.Delta(), Vec2(0.0f));
  ExpectNear(f.mover.LocalPosition(), {0.0f, 0.0f, 0.0f});
}

TEST(FingerMovementReader, ANewPressDoesNotJumpByTheDistanceFromTheLastRelease) {
  DragFixture f;
  f.Press({100.0f, 500.0f});
  f.Drag({200.0f, 0.0f}, 2);
  f.Release();
  const Vec3 before = f.mover.LocalPosition();
  f.Press({900.0f, 500.0f});  // far to the right of where the last drag ended
  ExpectNear(f.mover.LocalPosition(), before);
}

// [SECTION] the translate

struct AxisCase {
  const char* Name;
  Vec3 Horizontal;
  Vec3 Vertical;
  Vec2 FingerMove;  // pixels on a 1000-pixel-wide screen: 100 px = 0.2 units
  Vec3 Expected;
};

class ManualTranslateAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ManualTranslateAxes, MoveTheNodeAlongTheChosenLocalAxes) {
  const AxisCase& c = GetParam();
  DragFixture f({1000.0f, 2000.0f});
  Node& parent = f.world.CreateNode("ArrowHolder");
  parent.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});  // local axes differ from the world's
  f.mover.SetParent(&parent, false);
  f.translate.HorizontalAxis = c.Horizontal;
  f.translate.VerticalAxis = c.Vertical;
  f.Press({500.0f, 500.0f});
  f.Drag(c.FingerMove, 4);
  ExpectNear(f.mover.LocalPosition(), c.Expected);
}

const AxisCase kAxisCases[] = {
    {"SidewaysByDefault", {1, 0, 0}, {0, 0, 0}, {100.0f, 300.0f}, {0.2f, 0.0f, 0.0f}},
    {"LeftIsNegative", {1, 0, 0}, {0, 0, 0}, {-250.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}},
    {"UpTheScreenAlongZ", {0, 0, 0}, {0, 0, 1}, {100.0f, 300.0f}, {0.0f, 0.0f, 0.6f}},
    {"BothAxes", {1, 0, 0}, {0, 1, 0}, {100.0f, -50.0f}, {0.2f, -0.1f, 0.0f}},
    {"Reversed", {-1, 0, 0}, {0, 0, 0}, {100.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ManualTranslateAxes, ::testing::ValuesIn(kAxisCases),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.Name); });

TEST(ManualTranslate, StaysPutWhenDisabledAndKeepsWhereTheDragLeftIt) {
  DragFixture f({1000.0f, 2000.0f});
  f.Press({500.0f, 500.0f});
  f.Drag({100.0f, 0.0f}, 2);
  f.Release();
  f.host.RunFrames(3);
  ExpectNear(f.mover.LocalPosition(), {0.2f, 0.0f, 0.0f});
  f.translate.SetEnabled(false);
  f.Press({500.0f, 500.0f});
  f.Drag({100.0f, 0.0f}, 2);
  ExpectNear(f.mover.LocalPosition(), {0.2f, 0.0f, 0.0f});
}

// [SECTION] the clamp

struct ClampCase {
  const char* Name;
  std::function<void(LocalPositionClamp&)> Set;
  Vec3 Start;
  Vec3 Expected;
};

class LocalPositionClampLimits : public ::testing::TestWithParam<ClampCase> {};

TEST_P(LocalPositionClampLimits, HoldTheLocalPositionWithinTheLimitedAxes) {
  const ClampCase& c = GetParam();
  DragFixture f;
  f.clamp.X = AxisLimit{true, -1.0f, 1.0f};
  c.Set(f.clamp);
  f.mover.SetLocalPosition(c.Start);
  f.host.RunFrame();
  ExpectNear(f.mover.LocalPosition(), c.Expected);
}

const ClampCase kClampCases[] = {
    {"InsideIsUntouched", [](LocalPositionClamp&) {}, {0.5f, 7.0f, -3.0f}, {0.5f, 7.0f, -3.0f}},
    {"PastTheRight", [](LocalPositionClamp&) {}, {1.7f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    {"PastTheLeft", [](LocalPositionClamp&) {}, {-4.0f, 2.0f, 0.0f}, {-1.0f, 2.0f, 0.0f}},
    {"EveryAxis",
     [](LocalPositionClamp& c) {
       c.Y = {true, 0.0f, 0.5f};
       c.Z = {true, -2.0f, 2.0f};
     },
     {3.0f, -1.0f, 9.0f},
     {1.0f, 0.0f, 2.0f}},
    {"SwappedLimitsReadTheRightWayRound",
     [](LocalPositionClamp& c) {
       c.X = {true, 0.5f, -0.5f};
     },
     {0.9f, 0.0f, 0.0f},
     {0.5f, 0.0f, 0.0f}},
    {"DisabledDoesNothing", [](LocalPositionClamp& c) { c.SetEnabled(false); }, {5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
};
INSTANTIATE_TEST_SUITE_P(Cases, LocalPositionClampLimits, ::testing::ValuesIn(kClampCases),
                         [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.Name); });

TEST(LocalPositionClamp, HoldsADragWithinRangeInTheSameFrame) {
  // A component updating after the drag (as the steering does) never sees the mover out of range.
  DragFixture f({1000.0f, 2000.0f});
  f.clamp.X = AxisLimit{true, -1.0f, 1.0f};
  struct Watcher : Component {
    Node* Mover = nullptr;
    float Widest = 0.0f;
    void Update() override { Widest = std::max(Widest, std::abs(Mover->LocalPosition().x)); }
  };
  Watcher& watcher = f.world.CreateNode("Steering").AddComponent<Watcher>();
  watcher.Mover = &f.mover;
  f.Press({0.0f, 500.0f});
  f.Drag({3000.0f, 0.0f}, 3);  // three screens' worth to the right
  ExpectNear(f.mover.LocalPosition(), {1.0f, 0.0f, 0.0f});
  EXPECT_LE(watcher.Widest, 1.0f + 1e-6f);
}

}  // namespace
}  // namespace quiver

namespace quiver {
namespace {

// The left quarter of the screen stands for a button of the interface.
struct LeftQuarterIsInterface : InterfaceHitTester {
  [[nodiscard]] bool IsOverInterface(Vec2 pixels) const override { return pixels.x < 270.0f; }
};

TEST(FingerMovementReader, APressThatBeganOnTheInterfaceDragsNothingUntilItIsLifted) {
  DragFixture f;
  LeftQuarterIsInterface buttons;
  f.input.SetInterfaceHitTester(&buttons);
  f.Press({100.0f, 960.0f});
  EXPECT_TRUE(f.input.PressBeganOverInterface());
  f.Drag({540.0f, 0.0f}, 10);  // slides off the button, across the screen
  EXPECT_TRUE(f.input.PressBeganOverInterface()) << "the press stays the button's after sliding off";
  EXPECT_FLOAT_EQ(f.mover.LocalPosition().x, 0.0f);
  f.Release();
  EXPECT_FALSE(f.input.PressBeganOverInterface());

  // A press that lands beside it drags as ever, also when it slides over the button.
  f.Press({700.0f, 960.0f});
  EXPECT_FALSE(f.input.PressBeganOverInterface());
  f.Drag({-540.0f, 0.0f}, 10);
  EXPECT_LT(f.mover.LocalPosition().x, -0.5f);
  f.input.SetInterfaceHitTester(nullptr);
}

}  // namespace
}  // namespace quiver
