// Tween lifetimes: tweens die with their owner node, real-time tweens ignore the time scale,
// callbacks may start and kill tweens (themselves too), and stale handles are harmless.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "tests/engine/tween_fixture.h"

namespace quiver {
namespace {

// A component whose field a tween drives through a setter that holds a pointer to it: after the
// node is destroyed, any call of the setter would be a use after free (the sanitizer build sees it).
struct Follower : Component {
  float FollowSpeed = 0.0f;
};

TEST(TweenLifetime, EverythingLinkedToADestroyedNodeStopsWithoutCompleting) {
  struct Case {
    const char* name;
    TweenHandle (*start)(Node& owner, Follower& follower, int& completions);
  };
  const Case cases[] = {
      {"a placement tween",
       [](Node& owner, Follower&, int& done) {
         return Tween::MoveLocal(owner, Vec3(10, 0, 0), 1.0f).OnComplete([&done] { ++done; });
       }},
      {"a getter / setter tween of a component field",
       [](Node& owner, Follower& follower, int& done) {
         Follower* f = &follower;
         return Tween::To(
                    owner, [f] { return f->FollowSpeed; }, [f](float v) { f->FollowSpeed = v; }, 34.0f, 1.0f)
             .OnComplete([&done] { ++done; });
       }},
      {"a delayed call",
       [](Node& owner, Follower&, int& done) { return Tween::DelayedCall(owner, 1.0f, [&done] { ++done; }); }},
      {"an endless ping-pong",
       [](Node& owner, Follower&, int& done) {
         return Tween::MoveLocalZ(owner, 0.3f, 0.25f).SetLoops(ENDLESS_LOOPS, LoopType::Yoyo).OnComplete([&done] {
           ++done;
         });
       }},
      {"a sequence",
       [](Node& owner, Follower& follower, int& done) {
         Follower* f = &follower;
         Sequence s = Tween::NewSequence(owner);
         s.Insert(0.0f, Tween::MoveLocalX(owner, 3.0f, 1.0f))
             .Insert(0.25f,
                     Tween::To(
                         owner, [f] { return f->FollowSpeed; }, [f](float v) { f->FollowSpeed = v; }, 5.0f, 1.0f))
             .AppendCallback([&done] { ++done; })
             .OnComplete([&done] { ++done; });
         return s.Handle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    Node& parent = f.world.CreateNode("Swarm");
    Node& owner = parent.CreateChild("Arrow");
    Follower& follower = owner.AddComponent<Follower>();
    int completions = 0;
    const TweenHandle h = c.start(owner, follower, completions);
    f.TweenValue(1.0f, 2.0f);  // a bystander on another target
    f.RunUntil(0.5);
    parent.Destroy();  // the owner goes with its parent
    f.RunUntil(3.0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(f.value, 1.0f);  // tweens of other nodes run on
    h.Kill(true);              // harmless on a dead owner
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
  }
}

TEST(TweenLifetime, ATweenWhoseNodeIsDestroyedInTheSameFrameNeverTouchesItAgain) {
  TweenFixture f;
  Node& doomed = f.world.CreateNode("Doomed");
  Follower& follower = doomed.AddComponent<Follower>();
  Follower* raw = &follower;
  int writes = 0;
  Tween::To(
      doomed, [raw] { return raw->FollowSpeed; },
      [raw, &writes](float v) {
        raw->FollowSpeed = v;
        ++writes;
      },
      1.0f, 1.0f);
  f.RunFor(0.25);
  const int before = writes;
  doomed.Destroy();  // between frames: the tween step of the next frame must not write
  f.RunFor(0.25);
  EXPECT_EQ(writes, before);
}

TEST(TweenLifetime, RealTimeRunsUnderAStoppedClockAndGameTimeWaits) {
  TweenFixture f;
  f.world.SetTimeScale(0.0f);
  int realCalls = 0;
  int gameCalls = 0;
  Tween::DelayedCall(f.node, 0.25f, [&] { ++realCalls; }).SetRealTime();
  Tween::DelayedCall(f.node, 0.25f, [&] { ++gameCalls; });
  Node& real = f.world.CreateNode("Real");
  Tween::MoveLocalX(real, 1.0f, 1.0f).SetRealTime().SetEase(Ease::Linear);
  Tween::MoveLocalX(f.node, 1.0f, 1.0f).SetEase(Ease::Linear);
  f.RunFor(0.5);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_NEAR(real.LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(f.node.LocalPosition().x, 0.0f);

  f.world.SetTimeScale(0.5f);  // slow motion: game time runs at half the real rate
  f.RunFor(0.25);
  EXPECT_EQ(gameCalls, 0);
  f.RunFor(0.25);
  EXPECT_EQ(gameCalls, 1);
  EXPECT_NEAR(f.node.LocalPosition().x, 0.25f, 1e-4f);
  EXPECT_EQ(realCalls, 1);
}

TEST(TweenLifetime, CallbacksMayKillTheirOwnTween) {
  TweenFixture f;
  int completions = 0;
  TweenHandle self;
  self = f.TweenValue(1.0f, 1.0f)
             .SetEase(Ease::Linear)
             .OnUpdate([&] {
               if (f.value >= 0.5f) self.Kill();
             })
             .OnComplete([&] { ++completions; });
  f.RunUntil(2.0);
  EXPECT_NEAR(f.value, 0.5f, 1e-4f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(self.IsActive());

  TweenHandle finishing;
  finishing = f.TweenValue(2.0f, 0.25f).OnComplete([&] {
    ++completions;
    finishing.Kill(true);  // already complete: nothing more happens
    finishing.Kill();
  });
  f.RunFor(0.5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(f.value, 2.0f);
}

// A running callback keeps what it holds when it gives its tween a new callback or adds to its own
// sequence: the new one takes over from the next call. The names are long enough to live on the
// heap, so a callback destroyed or moved under its own call would read freed memory (the sanitizer
// build sees it) or a wrong name.
TEST(TweenLifetime, ACallbackThatReplacesItselfOrGrowsItsSequenceFinishesItsOwnCall) {
  const std::string first = "the first callback, with a name too long to be kept inline";
  const std::string second = "the second callback, which takes over from the next call on";
  const std::string added = "a callback the first one added to its own sequence while it ran";
  TweenFixture f;
  std::vector<std::string> calls;

  TweenHandle wiggle;
  wiggle = Tween::MoveLocalX(f.node, 1.0f, 0.25f)
               .SetLoops(ENDLESS_LOOPS, LoopType::Yoyo)
               .OnUpdate([&calls, &wiggle, first, second] {
                 calls.push_back(first);
                 wiggle.OnUpdate([&calls, second] { calls.push_back(second); });
                 calls.push_back(first);
               });
  f.RunFor(3 * TweenFixture::STEP);
  wiggle.Kill();
  EXPECT_EQ(calls, (std::vector<std::string>{first, first, second, second}));

  // A child's OnComplete runs once per pass of its sequence.
  calls.clear();
  TweenHandle child = f.TweenValue(1.0f, 0.25f);
  child.OnComplete([&calls, &child, first, second] {
    calls.push_back(first);
    child.OnComplete([&calls, second] { calls.push_back(second); });
    calls.push_back(first);
  });
  Tween::NewSequence(f.node).Append(child).SetLoops(3);
  f.RunFor(1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{first, first, second, second}));

  // Adding many entries moves the sequence's timeline while its first callback runs.
  calls.clear();
  Sequence grown = Tween::NewSequence(f.node);
  grown.AppendCallback([&calls, &grown, first, added] {
    calls.push_back(first);
    for (int i = 0; i < 16; ++i) grown.AppendCallback([&calls, added] { calls.push_back(added); });
    calls.push_back(first);
  });
  f.RunFor(2 * TweenFixture::STEP);
  std::vector<std::string> expected = {first, first};
  expected.insert(expected.end(), 16, added);
  EXPECT_EQ(calls, expected);
}

TEST(TweenLifetime, CallbacksMayStartAndKillOtherTweens) {
  TweenFixture f;
  Node& other = f.world.CreateNode("Other");
  Node& started = f.world.CreateNode("Started");
  const TweenHandle victim = Tween::MoveLocalX(other, 1.0f, 1.0f).SetEase(Ease::Linear);
  TweenHandle spawned;
  int completions = 0;
  // The victim was created first, so it has moved in the step before the delayed call kills it.
  Tween::DelayedCall(f.node, 0.5f, [&] {
    victim.Kill();
    spawned = Tween::MoveLocalX(started, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween::DelayedCall(f.node, 0.0f, [&] { victim.Kill(true); });  // a stale kill: harmless
  });
  f.RunUntil(0.5);
  const float stoppedAt = other.LocalPosition().x;
  EXPECT_NEAR(stoppedAt, 0.5f, 1e-4f);
  EXPECT_TRUE(spawned.IsActive());
  EXPECT_EQ(started.LocalPosition().x, 0.0f);  // a tween started in the step first moves next frame
  f.RunFor(TweenFixture::STEP);
  EXPECT_NEAR(started.LocalPosition().x, TweenFixture::STEP, 1e-5f);
  f.RunUntil(2.0);
  EXPECT_EQ(other.LocalPosition().x, stoppedAt);
  EXPECT_EQ(started.LocalPosition().x, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST(TweenLifetime, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  TweenFixture f;
  const TweenHandle old = f.TweenValue(1.0f, 0.25f);
  f.RunFor(0.5);
  ASSERT_FALSE(old.IsActive());
  Node& other = f.world.CreateNode("Other");
  const TweenHandle fresh = Tween::MoveLocalX(other, 1.0f, 1.0f);
  old.Kill();
  old.SetEase(Ease::InBounce).SetLoops(3).OnComplete([] { FAIL() << "a stale handle's callback ran"; });
  EXPECT_TRUE(fresh.IsActive());
  f.RunFor(1.0);
  EXPECT_EQ(other.LocalPosition().x, 1.0f);
  const TweenHandle none;
  none.Kill(true);  // a default handle refers to nothing
  EXPECT_FALSE(none.IsActive());
  EXPECT_TRUE(none.IsNull());
}

TEST(TweenLifetime, KillAllStopsEveryTweenOfOneOwnerOnly) {
  TweenFixture f;
  Node& other = f.world.CreateNode("Other");
  int calls = 0;
  Tween::MoveLocalX(f.node, 1.0f, 1.0f);
  Tween::DelayedCall(f.node, 0.5f, [&] { ++calls; });
  Tween::NewSequence(f.node).Append(Tween::MoveLocalY(f.node, 1.0f, 1.0f));
  Tween::MoveLocalX(other, 1.0f, 1.0f);
  f.RunUntil(0.25);
  Tween::KillAll(f.node);
  f.RunUntil(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(f.node.LocalPosition().x, 1.0f);
  EXPECT_EQ(other.LocalPosition().x, 1.0f);
  EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(TweenLifetime, ATweenMadeDuringUpdateAdvancesInThatFramesTweenStep) {
  struct Starter : Component {
    TweenHandle Made;
    void Update() override {
      if (Made.IsNull()) Made = Tween::MoveLocalX(GetNode(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }
  };
  TweenFixture f;
  f.node.AddComponent<Starter>();
  f.RunFor(TweenFixture::STEP);
  EXPECT_NEAR(f.node.LocalPosition().x, TweenFixture::STEP, 1e-6f);
}

}  // namespace
}  // namespace quiver

namespace quiver {
namespace {

// Slots freed in one step and handed out again must not leave a tween stepped twice per frame.
TEST(TweenLifetime, ASequenceFilledAndKilledInsideOneStepLeavesNoTweenSteppedTwice) {
  TweenFixture f;
  Node& a = f.world.CreateNode("A");
  Sequence early;
  TweenHandle placed;
  Tween::DelayedCall(f.node, 0.0f, [&] {
    early.Insert(0.0f, placed);  // placed before its first step: allowed
    early.Kill();
    Sequence late = Tween::NewSequence(f.node);
    late.Append(Tween::MoveLocalX(a, 5.0f, 1.0f));
    late.Kill();
  });
  early = Tween::NewSequence(f.node);
  placed = Tween::MoveLocalY(a, 5.0f, 1.0f);
  f.RunFor(3 * TweenFixture::STEP);
  EXPECT_FALSE(placed.IsActive());
  EXPECT_EQ(a.LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(f.tweens.ActiveCount(), 0u);

  std::vector<Node*> movers;
  for (int i = 0; i < 6; ++i) {
    Node& n = f.world.CreateNode("Reuser");
    Tween::MoveLocalX(n, 1.0f, 1.0f).SetEase(Ease::Linear);
    movers.push_back(&n);
  }
  f.RunFor(0.5);
  for (Node* n : movers) EXPECT_NEAR(n->LocalPosition().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace quiver
