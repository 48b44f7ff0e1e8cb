// The on/off switch: where set-up puts the knob, how a change runs frame by frame, and how a drag on
// the knob starts one.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/ToggleController.h"
#include "host/headless/HeadlessHost.h"

namespace quiver {
namespace {

constexpr Vec2 SCREEN_CENTER{540.0f, 960.0f};  // the canvas scale is 1 on this screen

// A switch in the middle of a 1080 x 1920 canvas with its knob below it, stepped at 50 frames a
// second. Set-up has not run yet: call LayOut().
struct SwitchScene {
  // Members are initialised in the order they are declared: host and input are both made from
  // world, so world has to stay first.
  World world;
  HeadlessHost host{world, 1.0f / 50.0f};
  Input& input = world.GetSystem<Input>();
  ToggleController* controller = nullptr;
  Node* knob = nullptr;
  UiImage* background = nullptr;

  // Builds the scene without running set-up, so a test can still change the controller or move the
  // knob before it calls LayOut().
  SwitchScene(float switchWidth, float knobWidth, bool isOn, float speed = 4.0f) {
    ToggleController::t = 0.0f;  // one progress for every switch: start each scene at rest
    world.GetSystem<UiSystem>();
    input.SetScreenSize({1080.0f, 1920.0f});
    Node& canvas = world.CreateNode("Canvas");
    canvas.AddComponent<UiCanvas>();

    Node& toggleNode = canvas.CreateChild("Toggle");
    RectTransform& area = toggleNode.AddComponent<RectTransform>().PinTo(Vec2(0.5f), Vec2(0.0f), {switchWidth, 90.0f});
    // Starts without a picture, so a ToggleOn or ToggleOff found later was put there by the
    // controller.
    background = &toggleNode.AddComponent<UiImage>(Picture::None);
    knob = &toggleNode.CreateChild("Knob");
    // Pinned to the middle of the switch, so the knob stands at x 0 until set-up moves it. The
    // missing-knob test reads that 0 as "not moved".
    RectTransform& knobRect = knob->AddComponent<RectTransform>().PinTo(Vec2(0.5f), Vec2(0.0f), {knobWidth, 80.0f});
    knob->AddComponent<UiImage>(Picture::Knob);
    // The button goes on before its parent has a ToggleController. That works because it looks for
    // the controller in the first frame, not while it is being added.
    knob->AddComponent<ToggleButton>();

    controller = &toggleNode.AddComponent<ToggleController>();
    controller->isOn = isOn;
    controller->speed = speed;
    controller->toggle = &area;
    controller->handle = &knobRect;
    controller->toggleBgImage = background;
  }

  void LayOut() {
    controller->SetupToggle();
    host.RunFrame();
  }
  // Measured from the middle of the switch, so the two ends mirror each other: 52 for on and -52
  // for off with a 200 wide switch and an 80 wide knob.
  [[nodiscard]] float KnobX() const { return knob->LocalPosition().x; }
  void ExpectKnobOnTheTrack() const {
    EXPECT_EQ(knob->LocalPosition().y, 0.0f);
    EXPECT_EQ(knob->LocalPosition().z, 0.0f);
  }
  // Runs a frame for each event, so a press and the move after it arrive in separate frames.
  void Send(PointerEvent::Kind kind, Vec2 p) {
    input.QueueEvent({kind, 0, p});
    host.RunFrame();
  }
};

// The on end is half the switch, less half the knob, less a tenth of the knob, and the off end is
// its negative. Nothing clamps it: in the last case 50 - 50 - 10 gives -10, so on lies to the left
// of off.
TEST(ToggleSetup, TheKnobRestsHalfTheSwitchLessSixTenthsOfAKnobFromTheCentre) {
  struct Case {
    float switchWidth;
    float knobWidth;
    float onPosX;
  };
  const Case cases[] = {
      {200.0f, 80.0f, 52.0f},    // 100 - 40 - 8
      {300.0f, 50.0f, 120.0f},   // 150 - 25 - 5
      {100.0f, 100.0f, -10.0f},  // a knob as wide as the switch crosses over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchWidth);
    SwitchScene scene(c.switchWidth, c.knobWidth, false);
    scene.LayOut();
    // The knob is 80 high in each case, so the widths 50 and 100 show that the size is taken from
    // the width and not the height.
    EXPECT_FLOAT_EQ(scene.controller->handleSize, c.knobWidth);
    EXPECT_FLOAT_EQ(scene.controller->onPosX, c.onPosX);
    EXPECT_FLOAT_EQ(scene.controller->offPosX, -c.onPosX);
  }
}

TEST(ToggleSetup, TheStartingStatePicksTheBackgroundAndTheKnobsEnd) {
  struct Case {
    bool isOn;
    Picture background;
    float knobX;
  };
  const Case cases[] = {{true, Picture::ToggleOn, 52.0f}, {false, Picture::ToggleOff, -52.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isOn);
    SwitchScene scene(200.0f, 80.0f, c.isOn);
    // y and z are off zero too, because set-up has to write the whole position and not only x.
    scene.knob->SetLocalPosition({7.0f, 5.0f, 3.0f});  // wherever the scene left it
    scene.LayOut();
    EXPECT_EQ(scene.background->GetPicture(), c.background);
    EXPECT_FLOAT_EQ(scene.KnobX(), c.knobX);
    scene.ExpectKnobOnTheTrack();
    // Set-up puts the knob straight at its end; it must not get there by running a change.
    EXPECT_FALSE(scene.controller->switching);
  }
}

TEST(ToggleSetup, AMissingKnobIsReportedAndNothingMoves) {
  SwitchScene scene(200.0f, 80.0f, true);
  // Only the controller's link is cleared. The knob itself is still in the scene, so its position
  // can be read afterwards.
  scene.controller->handle = nullptr;
  LogCapture capture;
  scene.LayOut();
  EXPECT_TRUE(capture.ContainsSubstring("toggle or handle is not set"));
  // The switch is on, so a set-up that carried on regardless would have put the knob at 52.
  EXPECT_EQ(scene.KnobX(), 0.0f);
}

// Speed 4 at 50 frames a second: 0.08 of the travel a frame.
TEST(ToggleChange, TheKnobCrossesInThirteenFramesAndTheStateFlipsOnTheLast) {
  struct Case {
    bool from;
    Picture newBackground;
    float start;
    float end;
  };
  const Case cases[] = {
      {false, Picture::ToggleOn, -52.0f, 52.0f},
      {true, Picture::ToggleOff, 52.0f, -52.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    SwitchScene scene(200.0f, 80.0f, c.from);
    scene.LayOut();
    // Only starts the change; the frames that follow move the knob.
    scene.controller->Switching();

    scene.host.RunFrame();
    EXPECT_EQ(scene.background->GetPicture(), c.newBackground) << "the new state shows from the first frame";
    // From off this is -52 + 104 * 0.08 = -43.68, and from on the same distance the other way,
    // 43.68.
    EXPECT_NEAR(scene.KnobX(), c.start + (c.end - c.start) * 0.08f, 1e-3f);

    scene.host.RunFrames(11);  // 12 frames in
    EXPECT_NEAR(scene.KnobX(), c.start + (c.end - c.start) * 0.96f, 1e-3f);
    EXPECT_TRUE(scene.controller->switching);
    // The picture runs ahead of the state: isOn keeps its old value until the knob arrives,
    // although the background has shown the new one since the first frame.
    EXPECT_EQ(scene.controller->isOn, c.from);
    scene.ExpectKnobOnTheTrack();

    scene.host.RunFrame();  // the 13th: progress 1.04, the knob stops at the end, not past it
    // Without the stop at the end, progress 1.04 would carry the knob from off to 56.16.
    EXPECT_FLOAT_EQ(scene.KnobX(), c.end);
    EXPECT_EQ(scene.controller->isOn, !c.from);
    EXPECT_FALSE(scene.controller->switching);
    // The progress is shared by all switches, so one left above zero would start the next change
    // part of the way across.
    EXPECT_EQ(ToggleController::t, 0.0f);
    scene.ExpectKnobOnTheTrack();

    scene.host.RunFrames(10);  // and stays at rest
    EXPECT_FLOAT_EQ(scene.KnobX(), c.end);
    EXPECT_EQ(scene.controller->isOn, !c.from);
    EXPECT_EQ(scene.background->GetPicture(), c.newBackground);
  }
}

TEST(ToggleChange, SwitchingAgainDuringAChangeDoesNothingMore) {
  SwitchScene scene(200.0f, 80.0f, false);
  scene.LayOut();
  scene.controller->Switching();
  scene.host.RunFrames(5);
  // Progress is 0.40 here. Had this call started over, the 13th frame would stand at only 8 * 0.08
  // = 0.64 and the change would still be running.
  scene.controller->Switching();
  scene.host.RunFrames(7);
  EXPECT_TRUE(scene.controller->switching) << "12 frames in, the change is still under way";
  scene.host.RunFrame();
  EXPECT_TRUE(scene.controller->isOn);
  EXPECT_FALSE(scene.controller->switching);
  // Longer than the 13 frames a change takes, so a second change waiting its turn would have
  // flipped the state back by now.
  scene.host.RunFrames(20);
  EXPECT_TRUE(scene.controller->isOn) << "one change, not two";
  EXPECT_FLOAT_EQ(scene.KnobX(), 52.0f);
}

// Where the press lands decides, not the direction: 60 sideways and 40 vertically both start a
// change, while 3 still counts as a tap. The last case ends on the knob but begins elsewhere, so
// it starts nothing.
TEST(ToggleKnob, ADragThatBeginsOnTheKnobStartsAChangeAndATapDoesNot) {
  const Vec2 knobAtOff = SCREEN_CENTER + Vec2(-52.0f, 0.0f);
  struct Case {
    const char* name;
    Vec2 press;
    Vec2 moveTo;
    bool switching;
  };
  const Case cases[] = {
      {"drag from the knob toward on", knobAtOff, knobAtOff + Vec2(60.0f, 0.0f), true},
      {"drag from the knob the other way", knobAtOff, knobAtOff + Vec2(0.0f, -40.0f), true},
      {"a tap on the knob (no drag)", knobAtOff, knobAtOff + Vec2(3.0f, 0.0f), false},
      {"a drag that begins beside the switch", {200.0f, 400.0f}, knobAtOff, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchScene scene(200.0f, 80.0f, false);
    scene.LayOut();
    scene.Send(PointerEvent::Kind::Down, c.press);
    scene.Send(PointerEvent::Kind::Move, c.moveTo);
    // Checked before the release: the change begins with the drag, not when the finger lifts.
    EXPECT_EQ(scene.controller->switching, c.switching);
    EXPECT_EQ(scene.knob->LocalPosition().y, 0.0f) << "the drag itself moves nothing";
    scene.Send(PointerEvent::Kind::Up, c.moveTo);
    // Two frames more than a change needs, so one that was started has finished and isOn can be
    // compared.
    scene.host.RunFrames(15);
    EXPECT_EQ(scene.controller->isOn, c.switching);
  }
}

TEST(ToggleKnob, AKnobWithoutASwitchAboveIsReportedAndIgnoresDrags) {
  World world;
  HeadlessHost host{world, 1.0f / 50.0f};
  world.GetSystem<UiSystem>();
  Input& input = world.GetSystem<Input>();
  input.SetScreenSize({1080.0f, 1920.0f});
  Node& canvas = world.CreateNode("Canvas");
  canvas.AddComponent<UiCanvas>();
  Node& knob = canvas.CreateChild("LooseKnob");
  knob.AddComponent<RectTransform>().PinTo(Vec2(0.5f), Vec2(0.0f), {80.0f, 80.0f});
  knob.AddComponent<UiImage>(Picture::Knob);
  ToggleButton& button = knob.AddComponent<ToggleButton>();

  // Set up before the first frame, because that is when the button looks for its controller and
  // reports that there is none.
  LogCapture capture;
  host.RunFrame();
  EXPECT_TRUE(capture.ContainsSubstring("no ToggleController on its parent"));
  EXPECT_EQ(button.toggle, nullptr);
  input.QueueEvent({PointerEvent::Kind::Down, 0, SCREEN_CENTER});
  host.RunFrame();
  // Farther than the 40 that counts as a drag in the test above, so the button's drag handling is
  // reached with toggle still null.
  input.QueueEvent({PointerEvent::Kind::Move, 0, SCREEN_CENTER + Vec2(50.0f, 0.0f)});
  host.RunFrame();  // nothing to start: must not crash
}

}  // namespace
}  // namespace quiver
