#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "game/ui/SpreadTutorialView.h"
#include "game/ui/TutorialView.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

// A step that is exact in binary, so frame counts land on the legs' ends exactly.
constexpr float STEP = 1.0f / 64.0f;
constexpr int FRAMES_PER_SECOND = 64;

struct Sample {
  float seconds;  // since the loop began
  float x;        // the finger's local x then
};

// A hint view with its finger image below it.
template <class View>
class HintFixture : public ::testing::Test {
 protected:
  View& Build(bool active) {
    Node& node = world.CreateNode("Hint");
    node.SetActive(active);
    View& view = node.AddComponent<View>();
    finger = &world.CreateNode("Finger", &node);
    view.Finger = &finger->AddComponent<UiImage>(Picture::Finger);
    return view;
  }

  // Runs frames up to each sample time and checks where the finger is.
  void ExpectSwing(const std::vector<Sample>& samples, int framesAlready = 0) {
    int frame = framesAlready;
    for (const Sample& s : samples) {
      const int until = static_cast<int>(s.seconds * FRAMES_PER_SECOND);
      host.RunFrames(until - frame);
      frame = until;
      EXPECT_NEAR(finger->LocalPosition().x, s.x, 1e-3f) << "at " << s.seconds << " s";
    }
  }

  void Press() { world.GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, Vec2(100.0f, 200.0f)}); }
  void Release() { world.GetSystem<Input>().QueueEvent({PointerEvent::Kind::Up, 0, Vec2(100.0f, 200.0f)}); }

  World world;
  HeadlessHost host{world, STEP};
  Node* finger = nullptr;
};

using TutorialViewTest = HintFixture<TutorialView>;
using SpreadTutorialViewTest = HintFixture<SpreadTutorialView>;

TEST_F(TutorialViewTest, FingerSwingsOutAcrossAndBackOnceASecondWithoutEnd) {
  Build(true);
  ExpectSwing({{0.125f, 160.0f},
               {0.25f, 320.0f},
               {0.5f, 0.0f},
               {0.75f, -320.0f},
               {0.875f, -160.0f},
               {1.0f, 0.0f},
               {1.125f, 160.0f},
               {1.25f, 320.0f},
               {1.75f, -320.0f},
               {5.0f, 0.0f},
               {5.25f, 320.0f}});
}

TEST_F(TutorialViewTest, HidesForGoodOnTheFirstFrameOfTheFirstPress) {
  TutorialView& view = Build(true);
  host.RunFrames(10);
  ASSERT_TRUE(view.GetNode().ActiveSelf());
  Press();
  host.RunFrame();
  EXPECT_FALSE(view.GetNode().ActiveSelf());
  Release();
  host.RunFrames(70);
  EXPECT_FALSE(view.GetNode().ActiveSelf());
}

TEST_F(TutorialViewTest, AppearingWhileAFingerIsDownHidesOnItsFirstFrame) {
  TutorialView& view = Build(false);
  Press();
  host.RunFrames(3);
  view.GetNode().SetActive(true);
  host.RunFrame();
  EXPECT_FALSE(view.GetNode().ActiveSelf());
}

TEST_F(SpreadTutorialViewTest, EachShowSwingsOnePassFromWhereTheFingerStandsThenHidesAfterTwoSeconds) {
  // One Show per early level; the finger may have been left anywhere.
  const float startX[] = {0.0f, 100.0f, -250.0f};
  SpreadTutorialView& view = Build(false);
  for (float x0 : startX) {
    SCOPED_TRACE(x0);
    finger->SetLocalPosition(Vec3(x0, 0.0f, 0.0f));
    view.Show();
    ASSERT_TRUE(view.GetNode().ActiveSelf());
    ExpectSwing({{0.25f, x0 + (320.0f - x0) * 0.5f},
                 {0.5f, 320.0f},
                 {1.0f, 0.0f},
                 {1.5f, -320.0f},
                 {1.75f, -160.0f},
                 {2.0f - STEP, -10.0f}});  // one frame before the end of the last leg
    EXPECT_TRUE(view.GetNode().ActiveSelf()) << "still up just before 2 s";
    host.RunFrame();
    EXPECT_FALSE(view.GetNode().ActiveSelf()) << "hidden at 2 s";
    EXPECT_NEAR(finger->LocalPosition().x, 0.0f, 1e-3f);
    host.RunFrames(30);  // the loop stopped with it: the finger rests at 0
    EXPECT_NEAR(finger->LocalPosition().x, 0.0f, 1e-3f);
  }
}

TEST_F(SpreadTutorialViewTest, ShowingAgainWhileUpKeepsItUpAFullTwoSecondsMore) {
  SpreadTutorialView& view = Build(false);
  view.Show();
  host.RunFrames(FRAMES_PER_SECOND);  // 1 s
  view.Show();
  host.RunFrames(2 * FRAMES_PER_SECOND - 1);
  EXPECT_TRUE(view.GetNode().ActiveSelf());
  host.RunFrame();
  EXPECT_FALSE(view.GetNode().ActiveSelf());
}

}  // namespace
}  // namespace quiver
