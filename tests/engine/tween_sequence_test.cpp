// Sequences: tweens placed at fixed times from the start, appended one after another, callbacks and
// intervals, restart and ping-pong loops, and children that die on their own.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween_fixture.h"

namespace quiver {
namespace {

// Plays sequences on the shared fixture's 1/64 s clock and compares node positions, opacity and
// call times with values worked out by hand. Each test fills a timeline, moves the clock forward
// with RunUntil and reads the values as the last frame left them. Apart from the last test,
// sequences are built before the first frame, so a time on the timeline is also the test's time,
// plus the sequence's own delay if it has one.
constexpr float TOLERANCE = 1e-3f;

// A coin of a reward popup: it pops out to a spot, hangs there, flies to the counter and vanishes.
struct CoinFlight : TweenFixture {
  Node& popup = world.CreateNode("Popup");
  Node& coin = popup.CreateChild("Coin");
  float opacity = 0.0f;
  const Vec3 spot{120.0f, -80.0f, 0.0f};
  const Vec3 target{0.0f, 900.0f, 0.0f};
  int reached = 0;
  // Negative until the arrival call has run, so it cannot be mistaken for a time.
  double reachedAt = -1.0;
  int finished = 0;
  Sequence flight;

  // The getter, setter and callbacks hold this, so the fixture must stay where it was built while
  // its tweens run.
  CoinFlight() {
    // Away from the origin, so that local and world coordinates differ: the coin's local spot is
    // at (320, 220, 0) in the world, while the flight's target is given in world space.
    popup.SetLocalPosition(Vec3(200.0f, 300.0f, 0.0f));
    auto get = [this] { return opacity; };
    auto set = [this](float v) { opacity = v; };
    flight = Tween::NewSequence(coin);
    flight.Insert(0.0f, Tween::Fade(coin, get, set, 1.0f, 0.3f))
        .Insert(0.0f, Tween::MoveLocal(coin, spot, 0.5f))
        .Insert(0.75f, Tween::Move(coin, target, 0.5f))
        .Insert(1.25f, Tween::Fade(coin, get, set, 0.0f, 0.1f))
        .OnComplete([this] { ++finished; });
    // Sits outside the flight and belongs to the popup, so it gives a time for the arrival that
    // does not come from the sequence.
    Tween::DelayedCall(popup, 1.25f, [this] {
      ++reached;
      reachedAt = Now();
    });
  }
};

TEST(Sequence, TweensPlacedAtFixedTimesRunAtThoseTimes) {
  CoinFlight f;
  // The last fade starts at 1.25 and takes 0.1.
  EXPECT_FLOAT_EQ(f.flight.Duration(), 1.35f);
  auto outQuad = [](float t) { return t * (2.0f - t); };
  f.RunUntil(0.125);  // fading in, popping out (out-quad, the default)
  EXPECT_NEAR(f.opacity, outQuad(0.125f / 0.3f), TOLERANCE);
  const Vec3 popped = f.coin.LocalPosition();
  // A quarter of the way through the 0.5 s move, out-quad gives 0.25 * 1.75 = 0.4375, so x is 52.5
  // and y is -35.
  EXPECT_NEAR(popped.x, f.spot.x * outQuad(0.25f), TOLERANCE);
  EXPECT_NEAR(popped.y, f.spot.y * outQuad(0.25f), TOLERANCE);

  f.RunUntil(0.625);  // hanging at its spot; the flight has not begun
  EXPECT_EQ(f.opacity, 1.0f);
  EXPECT_EQ(f.coin.LocalPosition(), f.spot);

  f.RunUntil(1.0);  // halfway through the flight, from where the coin hung
  const Vec3 from = f.popup.Position() + f.spot;
  // The flight began at 0.75 and is half done, and out-quad of 0.5 is 0.75. From (320, 220) toward
  // (0, 900) that is (80, 730).
  const Vec3 expected = from + (f.target - from) * 0.75f;
  EXPECT_NEAR(f.coin.Position().x, expected.x, TOLERANCE);
  EXPECT_NEAR(f.coin.Position().y, expected.y, TOLERANCE);

  f.RunUntil(1.25);  // arrived, still visible; the burst reports its arrival now
  EXPECT_NEAR(f.coin.Position().x, f.target.x, TOLERANCE);
  EXPECT_NEAR(f.coin.Position().y, f.target.y, TOLERANCE);
  EXPECT_EQ(f.opacity, 1.0f);
  EXPECT_EQ(f.reached, 1);
  EXPECT_DOUBLE_EQ(f.reachedAt, 1.25);

  // 1.35 s is 86.4 steps of 1/64 s: step 86 still finds the sequence running, and step 87 ends it.
  f.RunUntil(1.34375);
  EXPECT_TRUE(f.flight.IsActive());
  f.RunUntil(1.359375);  // the first frame past 1.35 s
  EXPECT_EQ(f.opacity, 0.0f);
  EXPECT_FALSE(f.flight.IsActive());
  EXPECT_EQ(f.finished, 1);
  f.RunFor(1.0);
  EXPECT_EQ(f.finished, 1);
  EXPECT_EQ(f.reached, 1);
}

TEST(Sequence, ACoinDestroyedMidFlightStopsWhileTheOthersFlyOn) {
  CoinFlight f;
  Node& other = f.popup.CreateChild("Other coin");
  Sequence second = Tween::NewSequence(other);
  second.Insert(0.0f, Tween::MoveLocal(other, Vec3(5, 5, 0), 0.5f));
  // The first coin's flight is owned by the coin itself; the second coin's by the popup.
  Sequence third = Tween::NewSequence(f.popup);
  Node& last = f.popup.CreateChild("Last coin");
  // One child moves the coin and the other a different node, so destroying the coin takes a child
  // out of a sequence whose owner lives on.
  third.Insert(0.0f, Tween::MoveLocal(f.coin, Vec3(1, 1, 0), 0.5f))
      .Insert(0.0f, Tween::MoveLocal(last, Vec3(7, 7, 0), 0.5f));
  f.RunUntil(0.25);
  f.coin.Destroy();
  f.RunUntil(2.0);
  EXPECT_FALSE(f.flight.IsActive());
  EXPECT_EQ(f.finished, 0);
  EXPECT_EQ(other.LocalPosition(), Vec3(5, 5, 0));
  EXPECT_EQ(last.LocalPosition(), Vec3(7, 7, 0));
  // The lost child does not hold the sequence open; it ends once the remaining move is done.
  EXPECT_FALSE(third.IsActive());
}

// The tutorial finger: right, across to the left, back to the middle, again and again.
TEST(Sequence, AppendedTweensRunOneAfterAnotherAndARestartLoopReplaysThem) {
  struct Case {
    const char* name;
    float start;
    // Times must rise, since RunUntil does nothing for a time already past.
    std::vector<std::pair<double, float>> samples;
  };
  const Case cases[] = {
      {"from the middle",
       0.0f,
       {{0.125, 160.0f},
        {0.25, 320.0f},
        {0.5, 0.0f},
        {0.75, -320.0f},
        {0.875, -160.0f},
        {1.0, 0.0f},
        {1.125, 160.0f},
        {10.75, -320.0f}}},
      // A restart puts the finger back where the first pass found it, at the moment the pass ends.
      {"from where the finger stood",
       160.0f,
       {{0.125, 240.0f}, {0.25, 320.0f}, {0.984375, -20.0f}, {1.0, 160.0f}, {1.125, 240.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    // The y of 7 shows that the x tweens leave the other coordinate alone.
    f.node.SetLocalPosition(Vec3(c.start, 7, 0));
    Sequence finger = Tween::NewSequence(f.node);
    finger.Append(Tween::MoveLocalX(f.node, 320.0f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::MoveLocalX(f.node, -320.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::MoveLocalX(f.node, 0.0f, 0.25f).SetEase(Ease::Linear))
        .SetLoops(ENDLESS_LOOPS, LoopType::Restart);
    // The length of one pass, 0.25 + 0.5 + 0.25; the loops are not counted.
    EXPECT_FLOAT_EQ(finger.Duration(), 1.0f);
    for (const auto& [time, x] : c.samples) {
      f.RunUntil(time);
      // In the second case the first tween goes from 160 to 320 and reads 240 halfway. At 63/64 s
      // the last tween is 15/16 of the way from -320 to 0, which is -20.
      EXPECT_NEAR(f.node.LocalPosition().x, x, TOLERANCE) << "at " << time;
      EXPECT_EQ(f.node.LocalPosition().y, 7.0f);
    }
    EXPECT_TRUE(finger.IsActive());
  }
}

TEST(Sequence, CallbacksAndIntervalsSitAtTheirTimesAndFireOncePerPass) {
  TweenFixture f;
  std::vector<std::pair<char, double>> calls;
  // The letter is captured by value because the parameter is gone by the time the callback runs.
  auto note = [&](char what) { return [&calls, &f, what] { calls.emplace_back(what, f.Now()); }; };
  Sequence s = Tween::NewSequence(f.node);
  s.AppendCallback(note('a'))
      .Append(f.TweenValue(1.0f, 0.5f))
      .AppendInterval(0.25f)
      .AppendCallback(note('b'))
      .InsertCallback(0.125f, note('c'))
      .SetLoops(2)
      .OnComplete(note('z'));
  // The tween's 0.5 plus the interval's 0.25; callbacks take no time.
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  f.RunUntil(3.0);
  // The opening a stands at 0 but fires in the first step, at 1/64. At 0.75 the first pass's b
  // comes before the second pass's a, though both fall in one step. The times compare exactly
  // because they are multiples of 1/64.
  const std::vector<std::pair<char, double>> expected = {{'a', 1.0 / 64}, {'c', 0.125}, {'b', 0.75}, {'a', 0.75},
                                                         {'c', 0.875},    {'b', 1.5},   {'z', 1.5}};
  EXPECT_EQ(calls, expected);
}

TEST(Sequence, JoinPlacesATweenWithThePreviousOne) {
  TweenFixture f;
  Node& other = f.world.CreateNode("Other");
  Sequence s = Tween::NewSequence(f.node);
  // Join starts its tween together with the one before it, so both run from 0 to 0.5 and the next
  // Append begins at 0.5.
  s.Append(Tween::MoveLocalX(f.node, 1.0f, 0.5f))
      .Join(Tween::MoveLocalX(other, 1.0f, 0.5f))
      .Append(Tween::MoveLocalY(f.node, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  f.RunUntil(0.5);
  EXPECT_EQ(f.node.LocalPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(other.LocalPosition(), Vec3(1, 0, 0));
  f.RunUntil(1.0);
  EXPECT_EQ(f.node.LocalPosition(), Vec3(1, 1, 0));
}

TEST(Sequence, AYoyoLoopPlaysTheTimelineBackwardOnItsSecondPass) {
  TweenFixture f;
  Sequence s = Tween::NewSequence(f.node);
  s.Append(Tween::MoveLocalX(f.node, 2.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::MoveLocalY(f.node, 2.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  f.RunUntil(1.0);
  EXPECT_EQ(f.node.LocalPosition(), Vec3(2, 2, 0));
  // On the way back 1.25 stands for 0.75 on the timeline, where y is half done and x complete;
  // 1.75 stands for 0.25, halfway through x.
  f.RunUntil(1.25);  // the y tween runs back first
  EXPECT_NEAR(f.node.LocalPosition().y, 1.0f, TOLERANCE);
  EXPECT_EQ(f.node.LocalPosition().x, 2.0f);
  f.RunUntil(1.75);
  EXPECT_NEAR(f.node.LocalPosition().x, 1.0f, TOLERANCE);
  f.RunUntil(2.0);
  EXPECT_EQ(f.node.LocalPosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ADelayedSequenceWaitsAndADelayedChildStartsLater) {
  TweenFixture f;
  Sequence s = Tween::NewSequence(f.node);
  s.Insert(0.0f, Tween::MoveLocalX(f.node, 1.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear)).SetDelay(0.5f);
  // The child's delay is part of the length, 0.25 + 0.25, but the sequence's own is not. Movement
  // therefore begins at 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  f.RunUntil(0.75);
  EXPECT_EQ(f.node.LocalPosition().x, 0.0f);
  f.RunUntil(0.875);
  EXPECT_NEAR(f.node.LocalPosition().x, 0.5f, TOLERANCE);
  f.RunUntil(1.0);
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KillingOneChildLeavesTheRestRunningAndCompletingTheSequenceFinishesEveryChild) {
  TweenFixture f;
  Node& other = f.world.CreateNode("Other");
  int finished = 0;
  const TweenHandle x = Tween::MoveLocalX(f.node, 1.0f, 1.0f).SetEase(Ease::Linear);
  Sequence s = Tween::NewSequence(f.node);
  s.Insert(0.0f, x)
      .Insert(0.0f, Tween::MoveLocalX(other, 1.0f, 1.0f))
      .Insert(2.0f, Tween::MoveLocalY(other, 3.0f, 1.0f));
  s.OnComplete([&] { ++finished; });
  f.RunUntil(0.5);
  x.Kill();
  f.RunUntil(1.0);
  EXPECT_NEAR(f.node.LocalPosition().x, 0.5f, TOLERANCE);
  EXPECT_EQ(other.LocalPosition().x, 1.0f);
  // Completing takes the living children to their ends, even the y move whose start at 2 s has not
  // come yet. The x tween killed earlier stays at 0.5.
  s.Kill(true);
  EXPECT_EQ(other.LocalPosition(), Vec3(1, 3, 0));
  EXPECT_NEAR(f.node.LocalPosition().x, 0.5f, TOLERANCE);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, PlacingATweenThatAlreadyRunsIsRefusedAndTheTweenRunsOnAlone) {
  TweenFixture f;
  LogCapture log;
  log.SetQuiet(true);
  const TweenHandle running = Tween::MoveLocalX(f.node, 1.0f, 0.5f);
  // This step is what makes the tween a running one; tweens that have not been stepped yet are
  // placed without trouble in the tests above.
  f.RunFor(TweenFixture::STEP);
  Sequence s = Tween::NewSequence(f.node);
  s.Insert(0.0f, running);
  EXPECT_TRUE(log.ContainsSubstring("already running"));
  f.RunUntil(0.5);
  EXPECT_EQ(f.node.LocalPosition().x, 1.0f);
  EXPECT_FALSE(s.IsActive());  // nothing in it: an empty sequence ends at once
}

}  // namespace
}  // namespace quiver
