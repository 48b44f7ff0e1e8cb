// The real game as the hosts run it: boot scene -> "Main" -> level 1 built from its file, the real
// camera following the level's camera, a finger's drag reaching the swarm, and the picture drawn.

#include <gtest/gtest.h>

#include <memory>

#include "app/game/GameApplication.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/economy/WalletAPI.h"
#include "game/services/AdsAPI.h"
#include "game/services/HapticAPI.h"
#include "game/services/RemoteConfigAPI.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// Every test starts from a freshly booted game that is already inside level 1. The facades keep
// static state that outlives a world, so they are reset on both sides of a test, and neither an
// earlier test nor a later one sees this one's values.
class GameApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFacades();
    world = std::make_unique<World>();
    host = std::make_unique<HeadlessHost>(*world);
    app = std::make_unique<GameApplication>();
    host->Boot(*app);
    // Loading is spread over frames, so the wait is bounded at 120 of them. A fatal failure here
    // makes GoogleTest skip the test body, which relies on a loaded level.
    ASSERT_TRUE(host->RunUntil([this] { return app->InLevel(); }, 120)) << "level 1 never loaded";
  }
  // The host was built on a reference to the world, so it must go first.
  void TearDown() override {
    host.reset();
    world.reset();
    ResetFacades();
  }
  static void ResetFacades() {
    WalletAPI::ResetForTests();
    RemoteConfigAPI::ResetForTests();
    HapticAPI::ResetForTests();
    AdsAPI::ResetForTests();
  }

  // Each event gets a frame of its own, so successive moves are not handled together in one frame.
  void Pointer(PointerEvent::Kind kind, float x) {
    world->GetSystem<Input>().QueueEvent(PointerEvent{kind, 0, Vec2(x, 960.0f)});
    host->RunFrame();
  }
  // A press at fromX, moved to toX over a few frames, held there.
  void Drag(float fromX, float toX) {
    Pointer(PointerEvent::Kind::Down, fromX);
    // From 540 to 900 the finger advances 36 a frame: 576, 612 and so on up to 900. The finger
    // stays down, so the caller must send the Up.
    for (int i = 1; i <= 10; ++i)
      Pointer(PointerEvent::Kind::Move, fromX + (toX - fromX) * static_cast<float>(i) / 10.0f);
    host->RunFrames(10);
  }

  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<GameApplication> app;
};

TEST_F(GameApplicationTest, BootsIntoTheAuthoredFirstLevelWithTheRealCameraBehindTheSwarm) {
  const Node* holder = world->FindWithTag("ArrowHolder");
  ASSERT_NE(holder, nullptr) << "level 1 is the authored level, not the minimal one";
  EXPECT_NE(world->FindWithTag("Doors"), nullptr);
  EXPECT_EQ(app->StoredLevel(), 1);
  EXPECT_EQ(app->LoadedLevel(), 1);
  host->RunFrames(5);
  const CameraBrain* brain = world->FindObjectOfType<CameraBrain>();
  ASSERT_NE(brain, nullptr) << "the real camera carries the brain";
  ASSERT_NE(brain->ActiveCamera(), nullptr) << "the brain shows the level's follow camera";
  const CameraState shown = app->Camera(*world);
  EXPECT_EQ(shown.Position, brain->State().Position);
  EXPECT_LT(shown.Position.z, holder->Position().z) << "behind the swarm";
  EXPECT_GT(shown.Position.y, holder->Position().y) << "above it";
}

TEST_F(GameApplicationTest, AFingerDraggedAcrossTheScreenSlidesTheSwarmAndCountsAsADrag) {
  struct Step {
    float From, To;
    int Drags;
    int Side;  // the mover's side afterwards
  };
  // The steps share one running game, so their order matters and the drag counts accumulate. The
  // last one moves only 5 pixels: it adds no drag, and the swarm stays on the side the second step
  // left it.
  const Step steps[] = {{540.0f, 900.0f, 1, +1}, {900.0f, 100.0f, 2, -1}, {300.0f, 305.0f, 2, -1}};
  for (const Step& step : steps) {
    Drag(step.From, step.To);
    EXPECT_EQ(app->Drags(), step.Drags) << step.From << " -> " << step.To;
    // Multiplying by the side lets one comparison serve both directions: at -0.4 with side -1 the
    // product is 0.4, which passes.
    EXPECT_GT(app->MoverX() * static_cast<float>(step.Side), 0.1f) << step.From << " -> " << step.To;
    Pointer(PointerEvent::Kind::Up, step.To);
  }
}

TEST_F(GameApplicationTest, DrawsTheLevelWithSkyAboveAndRoadBelow) {
  host->RunFrames(5);
  const Image image = host->Capture(*app, 108, 192);
  ASSERT_FALSE(image.Empty()) << "no offscreen GL (EGL surfaceless) on this machine";
  const Rgba sky = image.At(10, 30);  // left of the level bar and the coin counter
  const Rgba road = image.At(54, 170);
  // Ranges and channel differences are checked instead of exact colours.
  EXPECT_TRUE(sky.B > 200 && sky.B > sky.R + 20) << int(sky.R) << "," << int(sky.G) << "," << int(sky.B);
  EXPECT_TRUE(road.B >= road.R && road.R > 60 && road.R < 170)
      << int(road.R) << "," << int(road.G) << "," << int(road.B);
}

}  // namespace
}  // namespace quiver
