/*
 * Checks that TapDetector raises OnTapped in the frame a press lands on its element and stays
 * silent through the drag and release that follow. The fixture builds one element on a canvas and
 * counts its taps in a field, which the tests read after the frames they run. One test plays a
 * table of single gestures; the other repeats press, hold and release on one spot.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/UiImage.h"
#include "game/ui/TapDetector.h"
#include "hud_fixture.h"

namespace quiver {
namespace {

struct Gesture {
  const char* name;
  Vec2 press;  // where the finger lands
  bool interactable;
  std::vector<int> expected;  // taps heard after the press frame, after a move, after the release
};
void PrintTo(const Gesture& g, std::ostream* out) { *out << g.name; }

constexpr Vec2 INSIDE{540.0f, 960.0f};
constexpr Vec2 OUTSIDE{100.0f, 100.0f};

class TapDetectorFixture : public testing::HudTest {
 protected:
  // A 300 x 200 element in the middle of the screen.
  TapDetector& Build() {
    Node& node = Canvas().CreateChild("Element");
    node.AddComponent<RectTransform>().PinTo(Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 200.0f));
    node.AddComponent<UiImage>();
    TapDetector& detector = node.AddComponent<TapDetector>();
    detector.OnTapped.Subscribe([this] { ++taps; });
    return detector;
  }
  int taps = 0;
};

class TapDetectorTest : public TapDetectorFixture, public ::testing::WithParamInterface<Gesture> {};
using TapDetectorPressTest = TapDetectorFixture;

TEST_P(TapDetectorTest, RaisesOnTappedOnThePressItselfNeverOnTheRelease) {
  const Gesture& g = GetParam();
  Build().Interactable = g.interactable;
  host->RunFrame();
  std::vector<int> heard;
  Press(g.press);
  host->RunFrame();
  // The count is running, not per step: 1, 1, 1 means one tap on the press and none after it.
  heard.push_back(taps);
  // From the element's middle this goes well past its half size of 150 x 100, so the finger is off
  // the element before it lifts.
  world.GetSystem<Input>().QueueEvent({PointerEvent::Kind::Move, 0, g.press + Vec2(400.0f, 300.0f)});
  host->RunFrame();
  heard.push_back(taps);
  Release(g.press + Vec2(400.0f, 300.0f));
  host->RunFrame();
  heard.push_back(taps);
  EXPECT_EQ(heard, g.expected);
}

INSTANTIATE_TEST_SUITE_P(Gestures, TapDetectorTest,
                         ::testing::Values(Gesture{"a press on it, dragged off and released", INSIDE, true, {1, 1, 1}},
                                           Gesture{"a press beside it", OUTSIDE, true, {0, 0, 0}},
                                           Gesture{"a press while it takes no taps", INSIDE, false, {0, 0, 0}}));

TEST_F(TapDetectorPressTest, EveryPressCountsOnceHoweverLongItIsHeld) {
  Build();
  host->RunFrame();
  for (int i = 1; i <= 3; ++i) {
    Press(INSIDE);
    host->RunFrame();
    host->RunFrame();  // held: no more taps
    EXPECT_EQ(taps, i);
    Release(INSIDE);
    host->RunFrame();
    // Still i after the release, so each round adds exactly one.
    EXPECT_EQ(taps, i);
  }
}

}  // namespace
}  // namespace quiver
