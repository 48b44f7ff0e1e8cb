// Tweens: easing curves over time, every kind of target, loops, delay with "from where it stands",
// speed-based durations, and kills with and without completion.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/FadeGroup.h"
#include "tests/engine/tween_fixture.h"

namespace quiver {
namespace {

// Runs tweens in simulated time and compares what they wrote to their targets with values worked
// out by hand. A test starts a tween on a fresh world, steps the clock to absolute times with
// RunUntil, and reads the target back, so the times in a test must ascend. Values in mid-flight
// are compared within a tolerance, while landings are mostly compared exactly. Several tests walk
// a table of cases and build a new world for each row, so no tween carries over. One test compares
// two tweens bit by bit instead of using known numbers.
constexpr float TOLERANCE = 1e-4f;

// The tolerance applies to each coordinate on its own, not to the distance between the points, so
// a failure shows which axis is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = TOLERANCE) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// [SECTION] easings

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  // The cast needs the curves to be numbered from 0 without gaps, with EASE_COUNT one past the
  // last. A curve added under that rule is tested here without further work.
  for (int i = 0; i < EASE_COUNT; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
    // The comparison is exact because a raw formula may stop short of its end: 1 - 2^(-10t) gives
    // only about 0.99902 at t = 1, which would leave a finished tween beside its target.
    EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
    EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);  // out-of-range progress is clamped
    EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
    // Just inside the ends, every curve is close to its end (no jump at either end).
    EXPECT_NEAR(ApplyEase(ease, 1e-4f), 0.0f, 0.02f);
    // The margin is wide because some curves are very steep at an end. OutCirc at 0.0001 is
    // already sqrt(1 - 0.9999^2), about 0.014, which a tighter bound would take for a jump.
    EXPECT_NEAR(ApplyEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
  }
}

TEST(Ease, ATweenFollowsItsCurveOverTime) {
  const float PI = 3.14159265f;
  struct Case {
    Ease ease;
    double time;  // of a 1-second tween from 0 to 1
    float expected;
  };
  // Each value follows from the curve's formula. OutQuad at 0.25 is 1 - 0.75^2 = 0.4375,
  // InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375, and InBounce at 0.5 mirrors OutBounce: 1 -
  // 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.25, 0.25f},
      {Ease::Linear, 0.5, 0.5f},
      {Ease::InQuad, 0.5, 0.25f},
      {Ease::OutQuad, 0.5, 0.75f},
      {Ease::OutQuad, 0.25, 0.4375f},
      {Ease::InOutQuad, 0.25, 0.125f},
      {Ease::InOutQuad, 0.5, 0.5f},
      {Ease::InOutQuad, 0.75, 0.875f},
      {Ease::InCubic, 0.5, 0.125f},
      {Ease::OutCubic, 0.5, 0.875f},
      {Ease::InOutCubic, 0.25, 0.0625f},
      {Ease::InOutCubic, 0.75, 0.9375f},
      {Ease::InQuart, 0.5, 0.0625f},
      {Ease::OutQuart, 0.5, 0.9375f},
      {Ease::InSine, 0.5, 1.0f - std::cos(PI / 4.0f)},
      {Ease::OutSine, 0.5, std::sin(PI / 4.0f)},
      {Ease::InOutSine, 0.25, 0.5f * (1.0f - std::cos(PI / 4.0f))},
      {Ease::InOutSine, 0.5, 0.5f},
      {Ease::InExpo, 0.5, 0.03125f},
      {Ease::OutExpo, 0.5, 0.96875f},
      {Ease::InOutExpo, 0.5, 0.5f},
      {Ease::OutCirc, 0.5, std::sqrt(0.75f)},
      {Ease::OutBounce, 0.5, 0.765625f},
      {Ease::InBounce, 0.5, 0.234375f},
      {Ease::InOutBack, 0.5, 0.5f},
      {Ease::InOutElastic, 0.5, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << EaseName(c.ease) << " at " << c.time);
    TweenFixture f;
    // Going from 0 to 1 in one second makes the time equal the progress and the value equal the
    // curve's output, so the table can be compared without scaling.
    f.TweenValue(1.0f, 1.0f).SetEase(c.ease);
    f.RunUntil(c.time);
    EXPECT_NEAR(f.value, c.expected, TOLERANCE);
    f.RunUntil(1.0);
    EXPECT_EQ(f.value, 1.0f);
  }
}

TEST(Ease, BackAndElasticOvershootTheirEnds) {
  struct Case {
    Ease ease;
    bool below;  // dips below 0 (else rises above 1)
  };
  const Case cases[] = {
      {Ease::InBack, true}, {Ease::OutBack, false}, {Ease::InElastic, true}, {Ease::OutElastic, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The search starts from the curve's own ends, so only a sample outside 0 to 1 can move these
    // bounds.
    float lowest = 0.0f;
    float highest = 1.0f;
    for (int i = 1; i < 100; ++i) {
      const float v = ApplyEase(c.ease, static_cast<float>(i) / 100.0f);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // Only the side named in the row is checked, and the margin of 0.01 keeps plain rounding from
    // passing as an overshoot.
    EXPECT_TRUE(c.below ? lowest < -0.01f : highest > 1.01f);
  }
}

TEST(Tween, WithoutAnEasingATweenUsesOutQuad) {
  TweenFixture f;
  f.TweenValue(1.0f, 1.0f);
  f.RunUntil(0.5);
  // OutQuad gives 1 - 0.5^2 = 0.75 at half time, where a linear tween would stand at 0.5.
  EXPECT_NEAR(f.value, 0.75f, TOLERANCE);
}

// [SECTION] targets

TEST(Tween, EveryKindOfTweenMovesItsOwnTargetAndLandsExactly) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to these plain function pointers. They get the fixture as
    // an argument because each row runs on a fixture that doesn't exist yet when the table is
    // built.
    TweenHandle (*start)(TweenFixture&);
    // All targets are read as a Vec3 so that one loop can check them; a single float goes into x
    // with zeros behind it.
    Vec3 (*read)(TweenFixture&);
    // The world move starts at (11, 2, 3), parent plus local, so halfway to (20, 4, 6) is (15.5,
    // 3, 4.5). Starting from the local position would give x = 10.5 instead.
    Vec3 halfway;  // linear easing, at 0.5 of 1 second
    Vec3 end;
  };
  // The mover sits at local (1, 2, 3) under a parent at (10, 0, 0).
  const Case cases[] = {
      {"world position", [](TweenFixture& f) { return Tween::Move(f.node, Vec3(20, 4, 6), 1.0f); },
       [](TweenFixture& f) { return f.node.Position(); }, Vec3(15.5f, 3, 4.5f), Vec3(20, 4, 6)},
      {"local position", [](TweenFixture& f) { return Tween::MoveLocal(f.node, Vec3(5, 6, 7), 1.0f); },
       [](TweenFixture& f) { return f.node.LocalPosition(); }, Vec3(3, 4, 5), Vec3(5, 6, 7)},
      {"local x", [](TweenFixture& f) { return Tween::MoveLocalX(f.node, 9.0f, 1.0f); },
       [](TweenFixture& f) { return f.node.LocalPosition(); }, Vec3(5, 2, 3), Vec3(9, 2, 3)},
      {"local y", [](TweenFixture& f) { return Tween::MoveLocalY(f.node, 10.0f, 1.0f); },
       [](TweenFixture& f) { return f.node.LocalPosition(); }, Vec3(1, 6, 3), Vec3(1, 10, 3)},
      {"local z", [](TweenFixture& f) { return Tween::MoveLocalZ(f.node, -3.0f, 1.0f); },
       [](TweenFixture& f) { return f.node.LocalPosition(); }, Vec3(1, 2, 0), Vec3(1, 2, -3)},
      {"float", [](TweenFixture& f) { return f.TweenValue(4.0f, 1.0f); },
       [](TweenFixture& f) { return Vec3(f.value, 0, 0); }, Vec3(2, 0, 0), Vec3(4, 0, 0)},
      {"vector",
       [](TweenFixture& f) {
         // The getter and setter hold the fixture by reference and are called while frames run, so
         // the fixture has to outlive the tween.
         return Tween::To(
             f.node, [&f] { return f.vector; }, [&f](Vec3 v) { f.vector = v; }, Vec3(2, 4, 6), 1.0f);
       },
       [](TweenFixture& f) { return f.vector; }, Vec3(1, 2, 3), Vec3(2, 4, 6)},
      {"fade",
       [](TweenFixture& f) {
         return Tween::Fade(
             f.node, [&f] { return f.value; }, [&f](float v) { f.value = v; }, 1.0f, 1.0f);
       },
       [](TweenFixture& f) { return Vec3(f.value, 0, 0); }, Vec3(0.5f, 0, 0), Vec3(1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    Node& parent = f.world.CreateNode("Parent");
    parent.SetLocalPosition(Vec3(10, 0, 0));
    f.node.SetParent(&parent, false);
    // Set after the parent is attached, so the position counts as local to the parent whatever
    // SetParent did with the old one.
    f.node.SetLocalPosition(Vec3(1, 2, 3));
    int completed = 0;
    const TweenHandle h = c.start(f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    f.RunUntil(0.5);
    ExpectNear(c.read(f), c.halfway);
    EXPECT_TRUE(h.IsActive());
    f.RunUntil(1.0);
    // Exact on purpose: start + (end - start) can miss the end by a rounding error in floats, and
    // a tween has to land on the target itself.
    EXPECT_EQ(c.read(f), c.end);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    // Frames after the end must not report completion a second time.
    f.RunFor(0.5);
    EXPECT_EQ(completed, 1);
  }
}

TEST(Tween, AFadeGroupFadesFromItsCurrentOpacityAndStopsWithItsNode) {
  TweenFixture f;
  FadeGroup& group = f.node.AddComponent<FadeGroup>(0.25f, false, false);
  int completed = 0;
  Tween::Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  f.RunUntil(0.25);
  // The fade starts from the group's present opacity: 0.25 + 0.75 * 0.5 = 0.625. Starting from 0
  // would give 0.5.
  EXPECT_NEAR(group.Alpha, 0.625f, TOLERANCE);
  f.RunUntil(0.5);
  EXPECT_EQ(group.Alpha, 1.0f);
  EXPECT_EQ(completed, 1);

  const TweenHandle out = Tween::Fade(group, 0.0f, 0.5f);
  f.RunUntil(0.75);
  // Destroyed halfway through the second fade, which runs from 0.5 to 1.0. The group goes with its
  // node, so from here on only the handle may be asked, not the group reference.
  f.node.Destroy();
  f.RunUntil(1.5);
  EXPECT_FALSE(out.IsActive());
}

TEST(Tween, SingleCoordinateTweensOfOneNodeDoNotFightEachOther) {
  TweenFixture f;
  f.node.SetLocalPosition(Vec3(0, 5, 0));
  // Both tweens write the same node's position in the same frames, so each may change only its own
  // coordinate. Were the whole vector written from a remembered start, one tween would undo the
  // other's progress.
  Tween::MoveLocalX(f.node, 2.0f, 0.5f);
  Tween::MoveLocalZ(f.node, 8.0f, 1.0f);
  // The x tween ends at 0.5 while z runs on to 1.0, so x must also hold its 2 after its own tween
  // is gone. Neither tween names y, which stays 5.
  f.RunUntil(1.0);
  EXPECT_EQ(f.node.LocalPosition(), Vec3(2, 5, 8));
}

// [SECTION] loops

TEST(Tween, LoopsReplayOrPingPongTheirPasses) {
  struct Sample {
    double time;
    float value;
  };
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    Ease ease;
    std::vector<Sample> samples;  // a tween of 0 -> 1 over 1 s, in time order
    double endsAt;                // < 0: never
    // Read only for rows that end; the endless rows leave the loop body before it is used.
    float endValue;
  };
  // Passes count from 0, and in a yoyo the odd ones run backwards. At 3.75 pass 3 is three
  // quarters back, so the value is 0.25; at 40.25 pass 40 runs forward, also 0.25. With OutQuad at
  // 1.25 the way back retraces the curve at 0.75, giving 0.9375, where easing afresh from the far
  // end would give 0.5625.
  const Case cases[] = {
      {"endless yoyo",
       LoopType::Yoyo,
       ENDLESS_LOOPS,
       Ease::Linear,
       {{0.5, 0.5f}, {1.0, 1.0f}, {1.25, 0.75f}, {2.0, 0.0f}, {2.5, 0.5f}, {3.75, 0.25f}, {40.25, 0.25f}},
       -1.0,
       0.0f},
      {"endless restart",
       LoopType::Restart,
       ENDLESS_LOOPS,
       Ease::Linear,
       {{0.5, 0.5f}, {1.25, 0.25f}, {2.75, 0.75f}, {40.5, 0.5f}},
       -1.0,
       0.0f},
      {"yoyo mirrors its easing on the way back",
       LoopType::Yoyo,
       ENDLESS_LOOPS,
       Ease::OutQuad,
       {{0.25, 0.4375f}, {1.25, 0.9375f}, {1.75, 0.4375f}},
       -1.0,
       0.0f},
      {"two yoyo passes end at the start", LoopType::Yoyo, 2, Ease::Linear, {{1.5, 0.5f}}, 2.0, 0.0f},
      {"three restart passes end at the end",
       LoopType::Restart,
       3,
       Ease::Linear,
       {{0.5, 0.5f}, {2.5, 0.5f}},
       3.0,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    int completed = 0;
    const TweenHandle h =
        f.TweenValue(1.0f, 1.0f).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    for (const Sample& s : c.samples) {
      f.RunUntil(s.time);
      EXPECT_NEAR(f.value, s.value, TOLERANCE) << "at " << s.time;
    }
    if (c.endsAt < 0.0) {
      EXPECT_TRUE(h.IsActive());
      EXPECT_EQ(completed, 0);
      continue;
    }
    // Checking one step before the end and then at the end pins the finish to a single frame, so a
    // tween that stops early or late by a frame is caught.
    f.RunUntil(c.endsAt - TweenFixture::STEP);
    EXPECT_TRUE(h.IsActive());
    f.RunUntil(c.endsAt);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(f.value, c.endValue);
    EXPECT_EQ(completed, 1);
  }
}

// A node's coordinate tween runs the step's short way; a float tween of the same ends and timing
// runs the general one. Frame after frame, on uneven frame times, both must hold the same bits,
// whatever the axis, curve, loops or delay, and through changes made while they run.
TEST(Tween, ACoordinateTweenHoldsTheSameBitsAsTheSameTweenOfAFloat) {
  // Being a scoped enum, its Ease and OnUpdate values don't clash with the engine's Ease type or
  // the handle's OnUpdate method.
  enum class Change { None, Ease, OnUpdate, Kill, Complete, RealTime };
  struct Case {
    const char* name;
    int axis;
    Ease ease;
    int loops;
    LoopType type;
    float delay;
    float duration;
    Change change;  // made after changeAt frames
    int changeAt;
  };
  const Case cases[] = {
      {"a wiggle: endless out-quad yoyo after a delay", 2, Ease::OutQuad, ENDLESS_LOOPS, LoopType::Yoyo, 0.7f, 1.3f,
       Change::None, 0},
      {"linear restarts along x", 0, Ease::Linear, ENDLESS_LOOPS, LoopType::Restart, 0.0f, 0.9f, Change::None, 0},
      {"a curve worked out by ApplyEase along y", 1, Ease::InOutSine, 3, LoopType::Yoyo, 0.0f, 0.45f, Change::None,
       0},
      {"an overshooting curve, one pass", 2, Ease::OutBack, 1, LoopType::Restart, 0.2f, 1.1f, Change::None, 0},
      {"the curve changed halfway", 2, Ease::OutQuad, ENDLESS_LOOPS, LoopType::Yoyo, 0.0f, 1.2f, Change::Ease, 50},
      {"an OnUpdate given while it runs", 0, Ease::OutQuad, 2, LoopType::Yoyo, 0.3f, 0.8f, Change::OnUpdate, 40},
      {"killed while it runs", 1, Ease::OutQuad, ENDLESS_LOOPS, LoopType::Yoyo, 0.0f, 1.0f, Change::Kill, 70},
      {"completed while it runs", 2, Ease::Linear, ENDLESS_LOOPS, LoopType::Yoyo, 0.0f, 1.0f, Change::Complete, 70},
      {"moved to the real clock while the game clock runs slow", 2, Ease::OutQuad, ENDLESS_LOOPS, LoopType::Yoyo,
       0.0f, 1.0f, Change::RealTime, 30},
  };
  // 240 frames of 1/60 s make 4 seconds. The slowest row, with a 0.7 s delay and 1.3 s passes,
  // still gets through two full passes and into a third.
  constexpr int FRAMES = 240;
  // Comparing floats with == would treat 0.0 and -0.0 as equal; comparing their bits does not.
  const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    HeadlessHost host(world, 1.0f / 60.0f);  // frame times that do not add up exactly
    Node& node = world.CreateNode("Mover");
    // The three coordinates differ, so a tween that reads or writes the wrong axis can't match by
    // chance.
    Vec3 start(0.05f, -0.3f, 0.125f);
    node.SetLocalPosition(start);
    float value = start[c.axis];
    const float end = 0.3f;
    // In both counter arrays index 0 belongs to the coordinate tween and index 1 to the float
    // tween.
    int updates[2] = {0, 0};
    int completions[2] = {0, 0};
    bool moved = false;
    TweenHandle moves = c.axis == 0   ? Tween::MoveLocalX(node, end, c.duration)
                        : c.axis == 1 ? Tween::MoveLocalY(node, end, c.duration)
                                      : Tween::MoveLocalZ(node, end, c.duration);
    // Tied to the same node, with the same end and duration and a start copied from the node's
    // coordinate, so only the way the value is worked out and written may differ.
    TweenHandle floats = Tween::To(
        node, [&] { return value; }, [&](float v) { value = v; }, end, c.duration);
    moves.SetEase(c.ease).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&] { ++completions[0]; });
    floats.SetEase(c.ease).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&] { ++completions[1]; });
    for (int frame = 0; frame < FRAMES; ++frame) {
      // The change comes before the frame runs, and to both tweens together, so both meet it at
      // the same moment. A changeAt of 70 means 70 frames, about 1.17 s, have passed: with 1 s
      // passes the yoyo is then on its way back.
      if (frame == c.changeAt) {
        switch (c.change) {
          case Change::None:
            break;
          case Change::Ease:
            moves.SetEase(Ease::InOutCubic);
            floats.SetEase(Ease::InOutCubic);
            break;
          case Change::OnUpdate:
            moves.OnUpdate([&] { ++updates[0]; });
            floats.OnUpdate([&] { ++updates[1]; });
            break;
          case Change::Kill:
            moves.Kill(false);
            floats.Kill(false);
            break;
          case Change::Complete:
            moves.Kill(true);
            floats.Kill(true);
            break;
          case Change::RealTime:
            // Halving the game clock makes the two clocks drift apart. A tween that stayed on game
            // time would fall behind its partner from this frame on.
            world.SetTimeScale(0.5f);
            moves.SetRealTime();
            floats.SetRealTime();
            break;
        }
      }
      host.RunFrame();
      // ASSERT leaves the whole test at the first frame that differs, since one wrong frame would
      // usually be followed by a long run of failures with the same cause.
      ASSERT_EQ(bits(node.LocalPosition()[c.axis]), bits(value)) << "frame " << frame;
      // Remembers whether the value ever left its start. Without this, two tweens that both did
      // nothing would agree in every frame and pass.
      moved = moved || bits(value) != bits(start[c.axis]);
    }
    // The other two coordinates are left as they were.
    for (int other = 0; other < 3; ++other) {
      if (other != c.axis) {
        // Bits again, so that even a rewrite of an untouched coordinate that only rounds it
        // differently is noticed.
        EXPECT_EQ(bits(node.LocalPosition()[other]), bits(start[other]));
      }
    }
    EXPECT_TRUE(moved);
    // Only equality is asked for here. Rows that never set an OnUpdate compare 0 with 0.
    EXPECT_EQ(updates[0], updates[1]);
    EXPECT_EQ(completions[0], completions[1]);
    EXPECT_EQ(moves.IsActive(), floats.IsActive());
  }
}

// [SECTION] delay and start value

TEST(Tween, ADelayedTweenStartsFromWhereItsTargetStandsWhenTheDelayEnds) {
  TweenFixture f;
  const TweenHandle h = Tween::MoveLocalZ(f.node, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  f.RunUntil(0.25);
  EXPECT_FALSE(h.IsStarted());
  f.node.SetLocalPosition(Vec3(0, 0, 4));  // something else moves it during the delay
  f.RunUntil(0.5);
  // At the very end of the delay the tween counts as started but no tween time has passed, so the
  // value is still the 4 it found there.
  EXPECT_TRUE(h.IsStarted());
  EXPECT_NEAR(f.node.LocalPosition().z, 4.0f, TOLERANCE);
  f.RunUntil(1.0);
  // Halfway from 4 to 10 is 7. A start value taken when the tween was created would not have seen
  // the move to 4.
  EXPECT_NEAR(f.node.LocalPosition().z, 7.0f, TOLERANCE);
  f.RunUntil(1.5);
  EXPECT_EQ(f.node.LocalPosition().z, 10.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST(Tween, AnEndlessPingPongAfterADelaySwingsBetweenItsStartValueAndItsTarget) {
  TweenFixture f;
  f.node.SetLocalPosition(Vec3(0, 0, 0.05f));
  // No easing is set, so the default curve applies. The samples fall on the turning points at 3.0
  // and 4.0, where the value is at an end whatever the curve.
  Tween::MoveLocalZ(f.node, 0.25f, 1.0f).SetDelay(2.0f).SetLoops(ENDLESS_LOOPS, LoopType::Yoyo);
  f.RunUntil(2.0);
  EXPECT_NEAR(f.node.LocalPosition().z, 0.05f, TOLERANCE);
  f.RunUntil(3.0);
  EXPECT_NEAR(f.node.LocalPosition().z, 0.25f, TOLERANCE);
  f.RunUntil(4.0);
  EXPECT_NEAR(f.node.LocalPosition().z, 0.05f, TOLERANCE);
}

TEST(Tween, ADelayedCallRunsOnceAfterItsDelay) {
  TweenFixture f;
  std::vector<double> calls;
  Tween::DelayedCall(f.node, 0.5f, [&] { calls.push_back(f.Now()); });
  f.RunUntil(2.0);
  // ASSERT rather than EXPECT, because the next line reads calls[0] and must not run on an empty
  // list.
  ASSERT_EQ(calls.size(), 1u);
  // The clock read inside the callback shows that it ran in the frame that reached the delay, not
  // one step later.
  EXPECT_NEAR(calls[0], 0.5, 1e-9);
}

// [SECTION] speed-based

TEST(Tween, ASpeedBasedTweenTakesTheDistanceOverTheSpeed) {
  struct Case {
    const char* name;
    float start;
    float target;
    float speed;
    float duration;
  };
  // The duration is distance over speed: the arrow covers 998 units at 16 per second, so 62.375 s.
  // Going backward the distance still counts as positive, 8 / 4 = 2 s.
  const Case cases[] = {
      {"glide forward", 0.0f, 1000.0f, 8.0f, 125.0f},
      {"thrown arrow", 2.0f, 1000.0f, 16.0f, 62.375f},
      {"backward", 10.0f, 2.0f, 4.0f, 2.0f},
      {"already there", 5.0f, 5.0f, 4.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    f.node.SetLocalPosition(Vec3(0, 0, c.start));
    // SetSpeedBased turns the third argument from seconds into units per second.
    const TweenHandle h = Tween::MoveLocalZ(f.node, c.target, c.speed).SetSpeedBased().SetEase(Ease::Linear);
    f.RunFor(TweenFixture::STEP);
    // With no distance to cover the tween is over within its first step, so there is no running
    // tween left to ask for a duration.
    if (c.duration == 0.0f) {
      EXPECT_EQ(f.node.LocalPosition().z, c.target);
      EXPECT_FALSE(h.IsActive());
      continue;
    }
    EXPECT_FLOAT_EQ(h.Duration(), c.duration);
    f.RunUntil(1.0);
    const float direction = c.target > c.start ? 1.0f : -1.0f;
    // After one second the node has moved by exactly its speed: the arrow is at 2 + 16 = 18, the
    // backward one at 10 - 4 = 6. The margin is wider because a small error in progress is
    // multiplied by distances near 1000.
    EXPECT_NEAR(f.node.LocalPosition().z, c.start + direction * c.speed, 1e-3f);
  }
}

TEST(Tween, ASpeedBasedTweenMeasuresItsDistanceWhenItStartsRunning) {
  TweenFixture f;
  const TweenHandle h =
      Tween::MoveLocal(f.node, Vec3(3, 4, 0), 5.0f).SetSpeedBased().SetDelay(0.5f).SetEase(Ease::Linear);
  f.RunUntil(0.25);
  f.node.SetLocalPosition(Vec3(3, 4, -10));  // 10 units away when the delay ends
  f.RunUntil(0.5 + TweenFixture::STEP);
  // 10 units at 5 per second take 2 s. Measured from the origin the distance would be 5 and the
  // duration 1 s.
  EXPECT_FLOAT_EQ(h.Duration(), 2.0f);
  f.RunUntil(2.5);
  EXPECT_EQ(f.node.LocalPosition(), Vec3(3, 4, 0));
  EXPECT_FALSE(h.IsActive());
}

TEST(Tween, ASpeedBasedTweenWithNoSpeedWarnsAndJumpsToItsEnd) {
  TweenFixture f;
  // Set up before the tween runs, since the warning is expected during the step below.
  LogCapture log;
  log.SetQuiet(true);
  Tween::MoveLocalZ(f.node, 7.0f, 0.0f).SetSpeedBased();
  f.RunFor(TweenFixture::STEP);
  // Distance over a speed of 0 gives no usable duration, so the tween is expected to go straight
  // to its target instead of hanging or writing a broken value.
  EXPECT_EQ(f.node.LocalPosition().z, 7.0f);
  EXPECT_TRUE(log.ContainsSubstring("speed-based tween has speed 0"));
}

// [SECTION] kill

TEST(Tween, KillingATweenLeavesItsValueWhereItStandsOrCompletesIt) {
  struct Case {
    const char* name;
    bool complete;
    int loops;
    LoopType type;
    double killAt;
    float expected;  // a tween of 0 -> 1 over 1 s, linear
    int completions;
  };
  // Completing lands where the tween would have ended: two yoyo passes finish at 0 even when
  // killed in the first. An endless tween has no last pass, so it finishes the one it is in: a
  // yoyo at 1.5 is heading back and lands on 0, a restart lands on 1.
  const Case cases[] = {
      {"without completing", false, 1, LoopType::Restart, 0.25, 0.25f, 0},
      {"without completing an endless yoyo", false, ENDLESS_LOOPS, LoopType::Yoyo, 1.5, 0.5f, 0},
      {"completing", true, 1, LoopType::Restart, 0.25, 1.0f, 1},
      {"completing two yoyo passes", true, 2, LoopType::Yoyo, 0.25, 0.0f, 1},
      {"completing an endless yoyo on its way back", true, ENDLESS_LOOPS, LoopType::Yoyo, 1.5, 0.0f, 1},
      {"completing an endless restart", true, ENDLESS_LOOPS, LoopType::Restart, 1.5, 1.0f, 1},
      {"completing before it started", true, 1, LoopType::Restart, 0.0, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    int completed = 0;
    const TweenHandle h =
        f.TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    f.RunUntil(c.killAt);
    h.Kill(c.complete);
    EXPECT_FALSE(h.IsActive());
    // A further second of frames shows that the killed tween neither moves the value nor completes
    // later.
    f.RunFor(1.0);
    EXPECT_NEAR(f.value, c.expected, TOLERANCE);
    EXPECT_EQ(completed, c.completions);
    h.Kill(c.complete);  // twice is harmless
    EXPECT_EQ(completed, c.completions);
  }
}

TEST(Tween, KillingADelayedCallBeforeItsTimeMeansItNeverRuns) {
  TweenFixture f;
  int calls = 0;
  const TweenHandle h = Tween::DelayedCall(f.node, 0.5f, [&] { ++calls; });
  f.RunUntil(0.25);
  // Kill without an argument doesn't complete the tween, so the callback is dropped rather than
  // run early.
  h.Kill();
  f.RunUntil(1.0);
  EXPECT_EQ(calls, 0);
  const TweenHandle now = Tween::DelayedCall(f.node, 0.5f, [&] { ++calls; });
  now.Kill(true);  // completing it runs it at once
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quiver
