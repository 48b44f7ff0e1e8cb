// Virtual cameras and the camera brain: which camera is shown, how the brain blends between shots,
// and where the follow body and composer put a camera relative to its target.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

constexpr float EPS = 1e-3f;

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = EPS) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// A real camera with a brain, and helpers for placed (rig-less) virtual cameras.
struct CameraFixture {
  // Declaration order matters here: the host and the camera node are built from the world, and the
  // brain from the node, so each must come after what it uses.
  World world;
  HeadlessHost host{world};
  Node& cameraNode = world.CreateNode("MainCamera");
  CameraBrain& brain = cameraNode.AddComponent<CameraBrain>();

  // With the default of 0 every change of shot is a cut, so one frame is enough to see the new
  // camera. Blend tests pass a time in seconds.
  explicit CameraFixture(float blendTime = 0.0f) { brain.DefaultBlendTime = blendTime; }

  // Gives the camera no follow body and no composer, so it stays at the position given here and a
  // test can tell cameras apart by place.
  VirtualCamera& Placed(const char* name, Vec3 position, int priority) {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    auto& camera = node.AddComponent<VirtualCamera>();
    camera.SetPriority(priority);
    return camera;
  }
};

TEST(CameraBrain, ShowsTheActiveCameraOfHighestPriority) {
  struct Case {
    const char* name;
    std::vector<int> priorities;
    std::vector<bool> active;
    int expected;  // index of the camera shown
  };
  // Both lists are indexed by order of creation, and so is the expected camera. They must have the
  // same length.
  const Case cases[] = {
      {"one camera", {10}, {true}, 0},
      {"wide over follow", {10, 20}, {true, true}, 1},
      {"close-up over wide and follow", {10, 20, 40}, {true, true, true}, 2},
      {"bonus over follow", {10, 30}, {true, true}, 1},
      {"inactive high camera is skipped", {10, 40}, {true, false}, 0},
      {"order of creation does not matter", {40, 10, 20}, {true, true, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    std::vector<VirtualCamera*> cameras;
    for (size_t i = 0; i < c.priorities.size(); ++i) {
      // Camera i stands at x = 10 * i, so the position check below also proves which camera is
      // shown.
      cameras.push_back(&f.Placed("Cam", Vec3(static_cast<float>(i) * 10.0f, 1.0f, 0.0f), c.priorities[i]));
      cameras.back()->GetNode().SetActive(c.active[i]);
    }
    f.host.RunFrame();
    EXPECT_EQ(f.brain.ActiveCamera(), cameras[static_cast<size_t>(c.expected)]);
    ExpectNear(f.cameraNode.Position(), cameras[static_cast<size_t>(c.expected)]->GetNode().Position());
    ExpectNear(f.brain.State().Position, f.cameraNode.Position());
  }
}

TEST(CameraBrain, FollowsPriorityChangesThroughALevelAndFallsBackWhenTheTopCameraGoes) {
  CameraFixture f;
  VirtualCamera& follow = f.Placed("Follow", Vec3(0, 5, -5), 10);
  VirtualCamera& wide = f.Placed("Wide", Vec3(0, 20, 0), 0);
  VirtualCamera& closeUp = f.Placed("CloseUp", Vec3(0, 3, 50), 0);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &follow);

  // The order changes by priority alone from here: 20 beats the follow camera's 10, then 40 beats
  // 20.
  wide.SetPriority(20);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &wide);

  closeUp.SetPriority(40);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &closeUp);
  ExpectNear(f.cameraNode.Position(), Vec3(0, 3, 50));

  // The close-up keeps its priority of 40 but no longer counts, so the choice falls to the wide
  // camera at 20.
  closeUp.GetNode().SetActive(false);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &wide);

  // Switching off the component, with its node still active, must take the camera out just as
  // switching off the node does.
  wide.SetEnabled(false);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &follow);

  follow.GetNode().Destroy();
  f.host.RunFrame();  // destroyed at the end of this frame
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), nullptr);
  ExpectNear(f.cameraNode.Position(), Vec3(0, 5, -5));  // the real camera stays where the last shot left it
}

TEST(CameraBrain, BreaksAPriorityTieInFavourOfTheCameraActivatedLast) {
  CameraFixture f;
  VirtualCamera& first = f.Placed("First", Vec3(1, 0, 0), 20);
  // Same priority, but created and so activated after the first, which is why it wins the opening
  // frame.
  VirtualCamera& second = f.Placed("Second", Vec3(2, 0, 0), 20);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &second);

  // No frame runs between off and on, so the activation itself has to renew the camera's place in
  // the order; a brain that only compared frames would miss it.
  first.GetNode().SetActive(false);
  first.GetNode().SetActive(true);
  f.host.RunFrame();
  EXPECT_EQ(f.brain.ActiveCamera(), &first);
}

TEST(CameraBrain, WithoutAnyVirtualCameraKeepsItsOwnPlacement) {
  CameraFixture f;
  f.cameraNode.SetPosition(Vec3(4, 5, 6));
  f.cameraNode.SetRotation(Euler(Vec3(20, 0, 0)));
  f.brain.FieldOfView = 50.0f;
  f.host.RunFrames(3);
  ExpectNear(f.brain.State().Position, Vec3(4, 5, 6));
  // The dot product of two unit quaternions is 1 when they are the same rotation with the same
  // sign.
  EXPECT_NEAR(glm::dot(f.brain.State().Rotation, Euler(Vec3(20, 0, 0))), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(f.brain.State().FieldOfView, 50.0f);
}

TEST(CameraBrain, BlendsBetweenShotsWithAnEaseInOutCurve) {
  CameraFixture f(1.0f);
  VirtualCamera& from = f.Placed("From", Vec3(0, 0, 0), 10);
  from.FieldOfView = 40.0f;
  VirtualCamera& to = f.Placed("To", Vec3(10, 0, 0), 0);
  to.FieldOfView = 80.0f;
  // With no earlier picture to blend from, the full blend time is ignored here.
  f.host.RunFrame();  // the first shot is a cut
  ExpectNear(f.brain.State().Position, Vec3(0, 0, 0));
  EXPECT_FALSE(f.brain.IsBlending());

  to.SetPriority(20);
  f.host.RunFrame();  // the blend begins on the old picture
  EXPECT_TRUE(f.brain.IsBlending());
  ExpectNear(f.brain.State().Position, Vec3(0, 0, 0));

  struct Sample {
    int frames;  // after the switch, at 60 frames per second
    float x;     // ease-in-out of the elapsed fraction, times the 10-unit move
  };
  // The curve is 3t² - 2t³. At 15 of 60 frames t is 0.25, which gives 0.1875 - 0.03125 = 0.15625,
  // or 1.5625 of the 10 units; at 45 frames it gives 0.84375.
  const Sample samples[] = {{15, 1.5625f}, {30, 5.0f}, {45, 8.4375f}};
  int run = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.frames);
    // The frame counts are totals since the switch, so only the difference to the last sample is
    // run.
    f.host.RunFrames(s.frames - run);
    run = s.frames;
    EXPECT_NEAR(f.brain.State().Position.x, s.x, 0.02f);
    EXPECT_GT(f.brain.State().Position.x, 0.0f);
    EXPECT_LT(f.brain.State().Position.x, 10.0f);
  }
  // Still at 45 frames: the field of view follows the same curve as the position, 40 + 40 *
  // 0.84375 = 73.75.
  EXPECT_NEAR(f.brain.State().FieldOfView, 40.0f + 40.0f * 0.84375f, 0.1f);

  // This makes 61 frames since the switch, one more than the blend's 60, so rounding in the summed
  // time cannot leave it unfinished.
  f.host.RunFrames(16);
  EXPECT_FALSE(f.brain.IsBlending());
  ExpectNear(f.brain.State().Position, Vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(f.brain.State().FieldOfView, 80.0f);
}

TEST(CameraBrain, KeepsBlendingSafelyWhenTheOutgoingCameraIsDestroyed) {
  CameraFixture f(1.0f);
  VirtualCamera& from = f.Placed("From", Vec3(0, 0, 0), 10);
  VirtualCamera& to = f.Placed("To", Vec3(10, 0, 0), 0);
  f.host.RunFrame();
  to.SetPriority(20);
  f.host.RunFrames(10);
  // The blend is under way and still starts from this camera's picture, so the brain has to finish
  // without the node it came from.
  from.GetNode().Destroy();
  f.host.RunFrames(60);
  EXPECT_FALSE(f.brain.IsBlending());
  ExpectNear(f.brain.State().Position, Vec3(10, 0, 0));
}

// A follow target (the swarm's holder) and a camera with the run's default rig on it.
struct FollowFixture : CameraFixture {
  // The members below depend on each other in this order, and on the base fixture's world, which
  // is built first.
  Node& target = world.CreateNode("ArrowHolder");
  VirtualCamera& camera = Placed("FollowCam", Vec3(0), 10);
  ThirdPersonFollow& body = camera.AddThirdPersonFollow();
  Composer& aim = camera.AddComposer();

  FollowFixture() {
    camera.SetFollow(&target);
    camera.SetLookAt(&target);
    // The height is 4.08, and the shoulder's -0.14 and the distance of 5 add up to 5.14 behind the
    // target. The expected positions in the tests below come from these numbers.
    body.ShoulderOffset = Vec3(0.0f, 4.08f, -0.14f);
    body.CameraDistance = 5.0f;
    aim.TrackedObjectOffset = Vec3(0.0f, 1.0f, 7.0f);
  }
};

TEST(VirtualCamera, FollowBodyStandsAtTheShoulderOffsetAndDistanceInTheTargetsFrame) {
  struct Case {
    const char* name;
    Vec3 targetPosition;
    float targetYaw;  // degrees about y
    float armLength;
    Vec3 expected;
  };
  // The offset turns with the target: at a yaw of 90 degrees the 5.14 behind it lies along -x, so
  // x is 3 - 5.14 while z stays at 10. The vertical arm adds to the height, 4.08 + 1.5 = 5.58.
  const Case cases[] = {
      {"facing along the track", Vec3(0, 0, 0), 0.0f, 0.0f, Vec3(0.0f, 4.08f, -5.14f)},
      {"further down the track", Vec3(1, 2, 30), 0.0f, 0.0f, Vec3(1.0f, 6.08f, 24.86f)},
      {"turned to face +x", Vec3(3, 0, 10), 90.0f, 0.0f, Vec3(3.0f - 5.14f, 4.08f, 10.0f)},
      {"with a vertical arm", Vec3(0, 0, 0), 0.0f, 1.5f, Vec3(0.0f, 5.58f, -5.14f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowFixture f;
    f.body.VerticalArmLength = c.armLength;
    f.target.SetPositionAndRotation(c.targetPosition, Euler(Vec3(0, c.targetYaw, 0)));
    f.host.RunFrame();
    ExpectNear(f.camera.State().Position, c.expected);
    ExpectNear(f.cameraNode.Position(), c.expected);

    // The composer aims at the tracked point: ahead of and above the target, in its frame.
    const Vec3 aimPoint = c.targetPosition + Euler(Vec3(0, c.targetYaw, 0)) * Vec3(0, 1, 7);
    const Vec3 forward = f.brain.State().Rotation * Vec3(0, 0, 1);
    // In the first case the camera looks from (0, 4.08, -5.14) to (0, 1, 7), so forward is (0,
    // -3.08, 12.14) normalized, slightly downwards. Comparing forward vectors does not check roll.
    ExpectNear(forward, glm::normalize(aimPoint - c.expected));
  }
}

TEST(VirtualCamera, WithoutAComposerLooksAlongTheFollowTargetsForward) {
  FollowFixture f;
  // The look-at target is still set, yet without a composer the view takes the target's own
  // forward, which a yaw of 90 degrees turns to +x.
  f.camera.RemoveComposer();
  f.target.SetRotation(Euler(Vec3(0, 90, 0)));
  f.host.RunFrame();
  ExpectNear(f.brain.State().Rotation * Vec3(0, 0, 1), Vec3(1, 0, 0));
}

TEST(VirtualCamera, DampedFollowLagsBehindAJumpThenSettlesAtTheOffset) {
  FollowFixture f;
  // Only z is damped, and the jump below is along z, so x and y should show no lag.
  f.body.Damping = Vec3(0.0f, 0.0f, 0.5f);
  f.host.RunFrame();
  // Damping must not act on the first frame: there is no earlier position to lag behind, so the
  // camera starts at its full offset.
  ExpectNear(f.camera.State().Position, Vec3(0.0f, 4.08f, -5.14f));

  f.target.SetPosition(Vec3(0, 0, 10));
  f.host.RunFrame();
  const float z = f.camera.State().Position.z;
  EXPECT_GT(z, -5.14f);
  EXPECT_LT(z, 4.86f);  // not there yet

  f.host.RunFrames(60);  // well past the damping time: within 1 % and still closing
  // The jump is 10 units, so the 1 % left over is the tolerance of 0.1 around -5.14 + 10 = 4.86.
  ExpectNear(f.camera.State().Position, Vec3(0.0f, 4.08f, 4.86f), 0.1f);
}

// A camera standing still need not write its node again; whatever else moves the node, or the node
// it hangs under, must still find the camera where its state says the next frame.
TEST(VirtualCamera, ItsNodeStandsWhereItsStateSaysWhateverElseMovedIt) {
  struct Case {
    const char* name;
    // Gets the fixture and the rig as arguments because both are made anew for each case, after
    // this table is built.
    std::function<void(FollowFixture&, Node& rig)> move;
  };
  const Case cases[] = {
      {"the rig it hangs under moves", [](FollowFixture&, Node& rig) { rig.SetPosition(Vec3(5, 0, 0)); }},
      {"the rig turns", [](FollowFixture&, Node& rig) { rig.SetRotation(Euler(Vec3(0, 90, 0))); }},
      {"something else places the camera's node",
       [](FollowFixture& f, Node&) { f.camera.GetNode().SetLocalPosition(Vec3(0, 50, 0)); }},
      {"something else turns the camera's node",
       [](FollowFixture& f, Node&) { f.camera.GetNode().SetLocalRotation(Euler(Vec3(0, 45, 0))); }},
      {"it moves to another rig",
       [](FollowFixture& f, Node&) { f.camera.GetNode().SetParent(&f.world.CreateNode("OtherRig"), false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowFixture f;
    Node& rig = f.world.CreateNode("Rig");
    rig.SetPosition(Vec3(0, 0, -3));
    f.camera.GetNode().SetParent(&rig);
    // A few frames with nothing moving bring the camera to rest before the disturbance.
    f.host.RunFrames(3);
    c.move(f, rig);
    f.host.RunFrame();
    const Node& node = f.camera.GetNode();
    ExpectNear(node.Position(), f.camera.State().Position);
    ExpectNear(node.Rotation() * Vec3(0, 0, 1), f.camera.State().Rotation * Vec3(0, 0, 1));
    // The target never moved, so the state must not have either. Without this check a camera that
    // took over its displaced node's position would pass the two above.
    ExpectNear(f.camera.State().Position, Vec3(0.0f, 4.08f, -5.14f));
  }
}

TEST(VirtualCamera, StaysWhereItWasWhenItsTargetIsDestroyed) {
  FollowFixture f;
  f.target.SetPosition(Vec3(0, 0, 20));
  f.host.RunFrame();
  // A copy of the position taken while the target exists, at z = 20 - 5.14 = 14.86.
  const Vec3 before = f.camera.State().Position;
  f.target.Destroy();
  // More than one frame, since a node goes at the end of the frame in which it is destroyed; the
  // later ones run without a target.
  f.host.RunFrames(3);
  ExpectNear(f.camera.State().Position, before);
  ExpectNear(f.cameraNode.Position(), before);
}

}  // namespace
}  // namespace quiver
