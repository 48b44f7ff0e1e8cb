// The animation controller: named states play at once, run on game time, hold or loop at their
// end, and an unknown state is reported instead of played. Also the two ready-made clips.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClips.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// For poses at a clip's start or end. Readings taken midway use the wider 1e-3, since they depend
// on many frame steps added up.
constexpr float EPS = 1e-4f;

// A clip that moves its target along x by t, so the pose reads back the normalised time.
AnimationClip Slide(float duration, bool loop, std::string targetPath = "") {
  AnimationClip clip;
  clip.Duration = duration;
  clip.Loop = loop;
  clip.TargetPath = std::move(targetPath);
  // Offsets the rest position, not the node's current one; otherwise each sample would add to the
  // last and x would no longer equal t.
  clip.Sample = [](Node& n, const LocalPose& rest, float t) { n.SetLocalPosition(rest.Position + Vec3(t, 0, 0)); };
  return clip;
}

// Members are built in the order declared, and each needs the one before: the host takes the
// world, the node comes from the world and the controller from the node. The subscription captures
// this, so a fixture must stay where it was built.
struct AnimFixture {
  World world;
  HeadlessHost host{world};  // 60 frames per second
  Node& node = world.CreateNode("Enemy_2");
  AnimationController& anim = node.AddComponent<AnimationController>();
  std::vector<std::string> finished;

  AnimFixture() {
    anim.OnStateFinished.Subscribe([this](const std::string& name) { finished.push_back(name); });
  }
};

TEST(AnimationController, PlaysANamedStateAtOnceAndAdvancesItOnGameTime) {
  AnimFixture f;
  f.anim.AddState("Slide", Slide(1.0f, false));
  // Moved after AddState and before Play. The z of 5 expected at the end shows that the rest pose
  // is not taken when the state is added.
  f.node.SetLocalPosition(Vec3(0, 0, 5));
  f.anim.Play("Slide");
  EXPECT_TRUE(f.anim.IsPlaying());
  EXPECT_EQ(f.anim.CurrentState(), "Slide");
  EXPECT_NEAR(f.node.LocalPosition().x, 0.0f, EPS);  // first pose inside the call

  // 30 frames at 60 per second are 0.5 s, half of the 1 s clip.
  f.host.RunFrames(30);
  EXPECT_NEAR(f.node.LocalPosition().x, 0.5f, 1e-3f);
  EXPECT_NEAR(f.anim.NormalizedTime(), 0.5f, 1e-3f);

  f.world.SetTimeScale(0.0f);  // a paused game holds the pose
  f.host.RunFrames(10);
  EXPECT_NEAR(f.node.LocalPosition().x, 0.5f, 1e-3f);
  f.world.SetTimeScale(1.0f);

  // Only 30 frames of the clip remain, so the last 10 run past its end. They show that the pose
  // holds and that the finish is announced once, not on each later frame.
  f.host.RunFrames(40);
  EXPECT_FALSE(f.anim.IsPlaying());
  EXPECT_NEAR(f.node.LocalPosition().x, 1.0f, EPS);  // the end pose holds
  EXPECT_NEAR(f.node.LocalPosition().z, 5.0f, EPS);
  EXPECT_EQ(f.finished, std::vector<std::string>{"Slide"});
}

TEST(AnimationController, LoopsWrapAndNeverFinish) {
  AnimFixture f;
  f.anim.AddState("Idle", Slide(0.5f, true));
  f.anim.Play("Idle");
  // 45 frames are 0.75 s; over a 0.5 s clip that is 1.5, which wraps to 0.5.
  f.host.RunFrames(45);  // one and a half loops
  EXPECT_TRUE(f.anim.IsPlaying());
  EXPECT_NEAR(f.node.LocalPosition().x, 0.5f, 1e-3f);
  EXPECT_TRUE(f.finished.empty());
}

TEST(AnimationController, PlayingAgainRestartsFromTheRestPoseAndSwitchingIsImmediate) {
  AnimFixture f;
  f.anim.AddState("A", Slide(1.0f, false));
  f.anim.AddState("B", Slide(2.0f, false));
  f.anim.Play("A");
  f.host.RunFrames(30);
  // Restarts while the node stands at x = 0.5. Taking the rest pose afresh here would make the
  // slide begin from there.
  f.anim.Play("A");
  EXPECT_NEAR(f.node.LocalPosition().x, 0.0f, EPS);  // not 0.5: the rest pose is the first one

  f.anim.Play("B");
  EXPECT_EQ(f.anim.CurrentState(), "B");
  // 60 frames are 1 s, half of B's 2 s; time already spent in A must not count.
  f.host.RunFrames(60);
  EXPECT_NEAR(f.anim.NormalizedTime(), 0.5f, 1e-3f);
}

TEST(AnimationController, AddingAStateAgainReplacesItsClipAndKeepsTheOthers) {
  AnimFixture f;
  f.anim.AddState("A", Slide(1.0f, false));
  f.anim.AddState("B", Slide(2.0f, false));
  f.anim.AddState("A", Slide(4.0f, false));
  EXPECT_TRUE(f.anim.HasState("A"));
  EXPECT_TRUE(f.anim.HasState("B"));
  EXPECT_FALSE(f.anim.HasState("C"));
  EXPECT_FALSE(f.anim.HasState(""));
  f.anim.Play("A");
  f.host.RunFrames(60);
  EXPECT_NEAR(f.anim.NormalizedTime(), 0.25f, 1e-3f);  // the 4 s clip, not the 1 s one
  // B was added between the two versions of A, so 1 s of its 2 s clip reading 0.5 shows that the
  // replacement left it alone.
  f.anim.Play("B");
  f.host.RunFrames(60);
  EXPECT_NEAR(f.anim.NormalizedTime(), 0.5f, 1e-3f);
}

TEST(AnimationController, AnUnknownStateLogsAWarningNamingTheStateAndTheNodeAndChangesNothing) {
  AnimFixture f;
  Node& level = f.world.CreateNode("MidEnemies");
  // With a parent in place, the warning has to give the path down to the node, not just the node's
  // own name.
  f.node.SetParent(&level);
  f.anim.AddState("Death", AnimationClips::FallOver());
  f.anim.Play("Death");
  f.host.RunFrames(60);

  // Opened after the valid Play, so the count of one warning covers the unknown state alone.
  LogCapture capture;
  capture.SetQuiet(true);
  f.anim.Play("Dance");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(capture.ContainsSubstring("\"Dance\""));
  EXPECT_TRUE(capture.ContainsSubstring("MidEnemies/Enemy_2"));
  EXPECT_EQ(f.anim.CurrentState(), "Death");
}

TEST(AnimationController, AnimatesADescendantByPathAndWarnsWhenThePathIsWrong) {
  AnimFixture f;
  Node& body = f.node.CreateChild("Rig").CreateChild("Body");
  // The path starts below the controller's node, so "Enemy_2" is not part of it.
  f.anim.AddState("Slide", Slide(1.0f, false, "Rig/Body"));
  f.anim.AddState("Lost", Slide(1.0f, false, "Rig/Tail"));
  f.anim.Play("Slide");
  f.host.RunFrames(60);
  EXPECT_NEAR(body.LocalPosition().x, 1.0f, EPS);
  // The controller's own node must stay put when the clip names a descendant.
  EXPECT_NEAR(f.node.LocalPosition().x, 0.0f, EPS);

  LogCapture capture;
  capture.SetQuiet(true);
  // The state itself is known and only its target is not. No frame runs before the checks, so the
  // warning has to come from within Play.
  f.anim.Play("Lost");
  EXPECT_TRUE(capture.ContainsSubstring("Rig/Tail"));
  EXPECT_FALSE(f.anim.IsPlaying());
}

TEST(AnimationController, StopsQuietlyWhenItsAnimatedPartIsDestroyed) {
  AnimFixture f;
  Node& body = f.node.CreateChild("Body");
  f.anim.AddState("Slide", Slide(1.0f, false, "Body"));
  f.anim.Play("Slide");
  // Destroyed while the clip is still running, so the next frames must notice that the target is
  // gone instead of posing it.
  body.Destroy();
  f.host.RunFrames(5);
  EXPECT_FALSE(f.anim.IsPlaying());
}

TEST(AnimationController, PlaysItsEntryStateWhenItStartsUnlessSomethingPlayedFirst) {
  AnimFixture f;
  f.anim.AddState("Idle", Slide(1.0f, true));
  f.anim.EntryState = "Idle";
  // There is no Play call: this single frame has to start the controller and bring in EntryState,
  // which is why it is set beforehand.
  f.host.RunFrame();
  EXPECT_EQ(f.anim.CurrentState(), "Idle");
  EXPECT_TRUE(f.anim.IsPlaying());
}

TEST(AnimationClips, FallOverTipsTheBodyOntoItsBackAndLeavesItLyingStill) {
  AnimFixture f;
  f.node.SetLocalPosition(Vec3(2, 0, 30));
  FallOverSettings fall;
  fall.Duration = 0.5f;
  fall.Sink = 0.2f;
  f.anim.AddState("Death", AnimationClips::FallOver(fall));
  f.anim.Play("Death");
  // 15 frames are 0.25 s, half of the fall, so the up vector lies between +y (standing) and +z
  // (lying).
  f.host.RunFrames(15);
  const Vec3 midUp = f.node.Up();
  EXPECT_GT(midUp.z, 0.0f);  // tipping away from the swarm
  EXPECT_GT(midUp.y, 0.0f);  // but not down yet

  // 35 frames in all, about 0.58 s, are past the 0.5 s duration, so this reads the end pose: up
  // along +z and y lowered from 0 by the sink of 0.2.
  f.host.RunFrames(20);
  const Vec3 lyingUp = f.node.Up();
  EXPECT_NEAR(lyingUp.y, 0.0f, EPS);
  EXPECT_NEAR(lyingUp.z, 1.0f, EPS);
  EXPECT_NEAR(f.node.LocalPosition().y, -0.2f, EPS);

  f.host.RunFrames(60);  // lies still
  EXPECT_NEAR(f.node.Up().z, 1.0f, EPS);
  EXPECT_NEAR(f.node.LocalPosition().x, 2.0f, EPS);
  EXPECT_NEAR(f.node.LocalPosition().z, 30.0f, EPS);
}

TEST(AnimationClips, PulseSwellsAtMidwayAndReturnsToTheTrueSizeEvenWhenRetriggered) {
  AnimFixture f;
  f.node.SetLocalScale(Vec3(2.0f));
  PulseSettings pulse;
  pulse.Duration = 0.5f;
  pulse.Amplitude = 0.25f;
  f.anim.AddState("CoinUpdate", AnimationClips::Pulse(pulse));
  f.anim.Play("CoinUpdate");
  // Midway through the 0.5 s pulse. The amplitude is a share of the rest scale: 2.0 * (1 + 0.25) =
  // 2.5, where a plain addition would give 2.25.
  f.host.RunFrames(15);
  EXPECT_NEAR(f.node.LocalScale().x, 2.5f, 1e-3f);

  for (int i = 0; i < 3; ++i) {  // coins arriving faster than the pulse
    f.anim.Play("CoinUpdate");
    // 7 frames are about 0.12 s, so each new Play finds the node still swollen. If that size were
    // taken as the rest scale, the node would grow with every coin.
    f.host.RunFrames(7);
  }
  // Together with the last 7 frames this passes the pulse's 30, and the near-exact comparison
  // leaves no room for leftover swelling.
  f.host.RunFrames(40);
  EXPECT_FLOAT_EQ(f.node.LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(f.node.LocalScale().y, 2.0f);
}

}  // namespace
}  // namespace quiver
