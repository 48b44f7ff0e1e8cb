// Interface input: which element a tap reaches (top-most first, fade-group rules), when a button
// clicks, when a press is reported, and the pointer-over-interface test.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/TextLabel.h"
#include "engine/ui/UiPressDetector.h"
#include "ui_fixture.h"

namespace quiver {
namespace {

using testing::UiFixture;

// Sends pointer events to an interface canvas and checks which element was hit and which control
// reacted. Press, Move and Release each queue one event and run one frame, so every step has been
// handled before the next line looks at the result. Elements added later lie over earlier ones,
// and tests rely on that order to stack them. Element centres and pointer positions use the same
// numbers here, so a tap at CENTER meets whatever is centred there.
constexpr Vec2 CENTER{540, 960};
// Lies outside every centred button and panel of these tests, and only elements that cover the
// whole screen reach it.
constexpr Vec2 ELSEWHERE{100, 100};

// A button across the whole screen (the game behind the interface) and, in front of it, a popup
// fade group holding a button at the centre.
struct PopupScene : UiFixture {
  // The click callbacks keep references to these two counters, so a scene must stay where it was
  // built and not be copied or moved.
  int behindClicks = 0;
  int frontClicks = 0;
  UiButton* behind = nullptr;
  UiButton* front = nullptr;
  FadeGroup* popup = nullptr;

  PopupScene() {
    // Added before the popup so that it lies underneath; swapping the two would let it take the
    // taps meant for the popup.
    behind = &AddButton(*canvasNode, "Behind", CENTER, {1080, 1920}, behindClicks);
    Node& popupNode = canvasNode->CreateChild("Popup");
    popup = &popupNode.AddComponent<FadeGroup>();
    front = &AddButton(popupNode, "Front", CENTER, {300, 150}, frontClicks);
  }
};

void Set(FadeGroup& group, float alpha, bool interactable, bool blocks) {
  group.Alpha = alpha;
  group.Interactable = interactable;
  group.BlocksRaycasts = blocks;
}

TEST(FadeGroupInput, OpacityAndTheTwoFlagsDecideWhoHearsATap) {
  struct Case {
    const char* name;
    float alpha;
    bool interactable;
    bool blocks;
    bool overInterfaceAtFront;  // without the backdrop button
    int frontClicks;
    int behindClicks;
  };
  // BlocksRaycasts decides whether the popup can be hit at all, and Interactable only whether a
  // hit leads to a click. Blocking without taking input therefore swallows the tap, while taking
  // input without blocking has no effect because the tap never arrives.
  const Case cases[] = {
      {"shown popup takes the tap", 1.0f, true, true, true, 1, 0},
      {"invisible but blocking still takes it (opacity does not change hits)", 0.0f, true, true, true, 1, 0},
      {"dead popup swallows the tap", 1.0f, false, true, true, 0, 0},
      {"fading popup that neither takes nor blocks lets it through", 0.5f, false, false, false, 0, 1},
      {"taking input but not blocking: the tap passes through", 1.0f, true, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupScene s;
    Set(*s.popup, c.alpha, c.interactable, c.blocks);
    s.Tap(CENTER);
    EXPECT_EQ(s.frontClicks, c.frontClicks);
    EXPECT_EQ(s.behindClicks, c.behindClicks);

    // The backdrop covers the whole screen and would always answer yes, so it is switched off to
    // leave the popup alone to decide. This must come after the tap, which needs the backdrop to
    // count what got through.
    s.behind->GetNode().SetActive(false);
    EXPECT_EQ(s.ui.IsOverInterface(CENTER), c.overInterfaceAtFront);
  }
}

TEST(FadeGroupInput, NestedGroupsCombineTheirFlags) {
  struct Settings {
    float alpha;
    bool interactable;
    bool blocks;
  };
  struct Row {
    const char* name;
    Settings outer, inner;
    int frontClicks, behindClicks;
  };
  // A flag holds only if every group from the button upward sets it. One group that is not
  // interactable stops the click, and one that does not block lets the tap through to the button
  // behind, whichever level it is on.
  const Row rows[] = {
      {"both open", {1, true, true}, {1, true, true}, 1, 0},
      {"outer not interactable overrules the inner", {1, false, true}, {1, true, true}, 0, 0},
      {"inner not interactable", {1, true, true}, {1, false, true}, 0, 0},
      {"outer not blocking lets the tap through", {1, true, false}, {1, true, true}, 0, 1},
      {"inner not blocking lets the tap through", {1, true, true}, {1, true, false}, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PopupScene s;
    Set(*s.popup, r.outer.alpha, r.outer.interactable, r.outer.blocks);
    // The inner group sits on the button's own node, the outer one on its parent.
    s.front->GetNode().AddComponent<FadeGroup>(r.inner.alpha, r.inner.interactable, r.inner.blocks);
    s.Tap(CENTER);
    EXPECT_EQ(s.frontClicks, r.frontClicks);
    EXPECT_EQ(s.behindClicks, r.behindClicks);
  }
}

TEST(HitTesting, TheTopMostTargetWinsAndNonTargetsPassThrough) {
  UiFixture f;
  int firstClicks = 0, secondClicks = 0;
  f.AddButton(*f.canvasNode, "First", CENTER, {400, 400}, firstClicks);
  // Shifted right by 100, it spans x from 440 to 840 while First spans 340 to 740. CENTER at 540
  // lies in both, and Second wins because it was added later.
  f.AddButton(*f.canvasNode, "Second", CENTER + Vec2(100, 0), {400, 400}, secondClicks);
  Node& overlay = f.AddImage(*f.canvasNode, "Decoration", CENTER, {1080, 1920});
  overlay.GetComponent<UiImage>()->RaycastTarget = false;  // drawn on top, never hit
  Node& caption = f.canvasNode->CreateChild("Caption");
  caption.AddComponent<RectTransform>().Stretch();
  caption.AddComponent<TextLabel>("7");  // labels are not hit targets by default

  EXPECT_EQ(f.ui.HitTest(CENTER).Target->Name(), "Second");
  // x = 350 is inside First only, 10 units from its left edge.
  EXPECT_EQ(f.ui.HitTest(CENTER + Vec2(-190, 0)).Target->Name(), "First");
  // The decoration and the caption both cover this point, so an empty result shows that neither
  // counts as a target.
  EXPECT_EQ(f.ui.HitTest(ELSEWHERE).Target, nullptr);
  f.Tap(CENTER);
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(firstClicks, 0);
}

TEST(HitTesting, AHigherCanvasIsHitBeforeALowerOneWhateverTheCreationOrder) {
  UiFixture f;
  Node& top = f.world.CreateNode("Top");
  top.AddComponent<UiCanvas>().SortOrder = 10;
  f.AddImage(top, "OnTop", CENTER, {200, 200});
  f.canvasNode->GetComponent<UiCanvas>()->SortOrder = 0;
  // Added after the image on the higher canvas, so if the order of adding images decided, Below
  // would be hit.
  f.AddImage(*f.canvasNode, "Below", CENTER, {200, 200});
  EXPECT_EQ(f.ui.HitTest(CENTER).Target->Name(), "OnTop");
}

TEST(HitTesting, AnImageOnAChildCatchesTapsForTheNearestControlAbove) {
  UiFixture f;
  int clicks = 0;
  UiButton& button = f.AddButton(*f.canvasNode, "Button", CENTER, {300, 150}, clicks);
  // With the button's own image out of the way, only the icon can be hit, so the button has to be
  // found by walking up from it.
  button.GetNode().GetComponent<UiImage>()->RaycastTarget = false;
  // Measured from the parent's corner: (150, 75) is the middle of the 300 by 150 button and so
  // falls on CENTER.
  f.AddImage(button.GetNode(), "Icon", {150, 75}, {100, 100});
  const UiHit hit = f.ui.HitTest(CENTER);
  EXPECT_EQ(hit.Target->Name(), "Icon");
  EXPECT_EQ(hit.Control, &button);
}

TEST(PointerOverInterface, InputAsksTheToolkit) {
  UiFixture f;
  Node& blocker = f.AddImage(*f.canvasNode, "Panel", CENTER, {200, 200});
  f.Press(CENTER);
  EXPECT_TRUE(f.input.IsPointerOverInterface());
  f.Release(CENTER);
  // The second press is at the same point, so only this flag can change the answer: an image that
  // is drawn but not a target doesn't count as interface.
  blocker.GetComponent<UiImage>()->RaycastTarget = false;
  f.Press(CENTER);
  EXPECT_FALSE(f.input.IsPointerOverInterface());
  f.Release(CENTER);
  f.Press(ELSEWHERE);
  EXPECT_FALSE(f.input.IsPointerOverInterface());
}

TEST(ButtonClicks, AClickIsAPressAndAReleaseOnTheSameButton) {
  struct Case {
    const char* name;
    Vec2 press;
    Vec2 release;
    int clicks;
  };
  // The button spans x from 390 to 690, so a release at 640 is still on it. That slide is long
  // enough to count as a drag, yet the click stands because press and release meet the same
  // button.
  const Case cases[] = {
      {"press and release on the button", CENTER, CENTER, 1},
      {"released a little further, still on it", CENTER, CENTER + Vec2(100, 0), 1},
      {"slid off before the release", CENTER, ELSEWHERE, 0},
      {"pressed elsewhere, released on it", ELSEWHERE, CENTER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    int clicks = 0;
    f.AddButton(*f.canvasNode, "Button", CENTER, {300, 150}, clicks);
    f.Press(c.press);
    EXPECT_EQ(clicks, 0) << "a click waits for the release";
    // The finger moves to the release point first, as a real one would, so the slide is seen as
    // movement and not only as a release somewhere else.
    f.Move(c.release);
    f.Release(c.release);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(ButtonClicks, AButtonThatTakesNoTapsNeitherClicksNorLetsTheTapThrough) {
  UiFixture f;
  int behindClicks = 0, clicks = 0;
  f.AddButton(*f.canvasNode, "Behind", CENTER, {1080, 1920}, behindClicks);
  UiButton& button = f.AddButton(*f.canvasNode, "Button", CENTER, {300, 150}, clicks);
  // The button's own flag works like a group that blocks without taking input: it still stops the
  // tap, so the button behind hears nothing.
  button.Interactable = false;
  f.Tap(CENTER);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(behindClicks, 0);
  // The same tap clicks once the flag is back, which shows that the flag alone held it off.
  button.Interactable = true;
  f.Tap(CENTER);
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonClicks, ATapIsLostWhenTheButtonStopsTakingTapsBeforeTheRelease) {
  UiFixture f;
  int clicks = 0;
  UiButton& button = f.AddButton(*f.canvasNode, "Button", CENTER, {300, 150}, clicks);
  f.Press(CENTER);
  // Changed between press and release, so the flag has to be looked at again on release; the state
  // at the press is not enough.
  button.Interactable = false;
  f.Release(CENTER);
  EXPECT_EQ(clicks, 0);
}

TEST(ButtonClicks, AButtonDestroyedWhilePressedIsForgotten) {
  UiFixture f;
  int clicks = 0;
  UiButton& button = f.AddButton(*f.canvasNode, "Button", CENTER, {300, 150}, clicks);
  f.Press(CENTER);
  button.GetNode().Destroy();
  f.host.RunFrame();
  // The system remembers the pressed control between frames. It has to drop it once the node is
  // gone, or the release below would reach a destroyed button.
  EXPECT_EQ(f.ui.PressedControl(), nullptr);
  f.Release(CENTER);
  EXPECT_EQ(clicks, 0);
}

TEST(PressDetection, APressIsReportedOnThePressItselfOnce) {
  UiFixture f;
  Node& node = f.AddImage(*f.canvasNode, "LevelBar", CENTER, {300, 150});
  int presses = 0;
  node.AddComponent<UiPressDetector>().OnPressed.Subscribe([&presses] { ++presses; });
  f.Press(CENTER);
  EXPECT_EQ(presses, 1);
  // Holding still for some frames must not repeat the report, and neither must the release.
  f.host.RunFrames(3);  // held
  f.Release(CENTER);
  EXPECT_EQ(presses, 1);
  f.Press(ELSEWHERE);
  EXPECT_EQ(presses, 1);
}

// Records the pointer steps a control receives.
class StepRecorder : public UiControl {
 public:
  // One shared list for all handlers, so a single comparison checks the order of the steps as well
  // as how often each one came.
  std::vector<std::string> Steps;
  void HandlePointerDown(const UiPointer&) override { Steps.push_back("down"); }
  void HandleDragBegin(const UiPointer&) override { Steps.push_back("drag-begin"); }
  void HandleDrag(const UiPointer&) override { Steps.push_back("drag"); }
  void HandleDragEnd(const UiPointer&) override { Steps.push_back("drag-end"); }
  void HandlePointerUp(const UiPointer&) override { Steps.push_back("up"); }
  void HandleClick(const UiPointer&) override { Steps.push_back("click"); }
};

TEST(PointerSteps, ADragBeginsPastTheThresholdAndEndsBeforeTheRelease) {
  UiFixture f;
  Node& node = f.AddImage(*f.canvasNode, "Knob", CENTER, {300, 300});
  StepRecorder& recorder = node.AddComponent<StepRecorder>();
  f.Press(CENTER);
  f.Move(CENTER + Vec2(5, 0));   // within the threshold: still a tap
  f.Move(CENTER + Vec2(40, 0));  // past it
  f.Move(CENTER + Vec2(60, 0));
  f.Release(CENTER + Vec2(60, 0));
  // The move to 5 leaves no entry. The move to 40 starts the drag and gives only drag-begin, so
  // the single drag comes from the move to 60. The click still follows because the release at x =
  // 600 is on the knob, which reaches to 690.
  EXPECT_EQ(recorder.Steps, (std::vector<std::string>{"down", "drag-begin", "drag", "drag-end", "up", "click"}));
}

}  // namespace
}  // namespace quiver
