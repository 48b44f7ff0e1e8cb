// The shared popup behaviour: fade-in, fade-out, and which taps it takes or blocks on the way.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/content/popups/LosePopupBuilder.h"
#include "game/core/Gameplay.h"
#include "game/ui/FailReasonTitle.h"
#include "game/ui/LosePopupRenderer.h"
#include "game/ui/SimplePopupRenderer.h"
#include "popup_fixture.h"
#include "sdk/haptics/HapticKind.h"

namespace quiver::testing {
namespace {

struct FadeSample {
  int frame;  // frames after the call (0: right after it, before any frame)
  float opacity;
  bool takesInput;
  bool blocksInput;
};

class PopupFadeTest : public PopupTest {
 protected:
  // Points popup at the new one; popups from earlier calls stay on the canvas but are no longer
  // checked.
  SimplePopupRenderer& MakePopup(bool active) {
    Node& node = canvas->CreateChild("Popup");
    node.AddComponent<FadeGroup>();  // visible and taking taps until the popup wakes
    node.SetActive(active);
    popup = &node.AddComponent<SimplePopupRenderer>();
    popup->PopupGroup = node.GetComponent<FadeGroup>();
    return *popup;
  }

  // Steps only the difference between samples (32 then 63 runs 32, then 31 frames), so they must
  // be in ascending order. Each call counts from 0 again. The tolerance is finer than 1/4096,
  // about 2.4e-4, so frame 63 of a 64-frame fade cannot pass as finished.
  void Expect(const std::vector<FadeSample>& samples) {
    int frame = 0;
    for (const FadeSample& s : samples) {
      host.RunFrames(s.frame - frame);
      frame = s.frame;
      EXPECT_NEAR(popup->Opacity(), s.opacity, 1e-4f) << "frame " << s.frame;
      EXPECT_EQ(popup->TakesInput(), s.takesInput) << "frame " << s.frame;
      EXPECT_EQ(popup->BlocksInput(), s.blocksInput) << "frame " << s.frame;
    }
  }

  SimplePopupRenderer* popup = nullptr;
};

// No frame runs between building and checking, so waking alone has to hide the popup.
TEST_F(PopupFadeTest, APopupWakesHiddenWhetherItWasBuiltActiveOrNot) {
  for (bool active : {true, false}) {
    SimplePopupRenderer& p = MakePopup(active);
    if (!active) p.GetNode().SetActive(true);
    EXPECT_FLOAT_EQ(p.Opacity(), 0.0f) << "built active: " << active;
    EXPECT_FALSE(p.TakesInput());
    EXPECT_FALSE(p.BlocksInput());
  }
}

struct FadeInCase {
  const char* name;
  float fadeIn;
  std::vector<FadeSample> samples;
};

// A 1 s fade takes 64 frames: frame 32 gives 1 - 0.5 * 0.5 = 0.75, and frame 63 leaves 1/64
// squared, 1/4096, to go. At 0.25 s the end is frame 16, so frame 15 leaves 1/16 squared, 1/256.
TEST_F(PopupFadeTest, RenderFadesInOverItsLengthAndTakesInputOnlyWhenFullyShown) {
  // Out-quad: half way through the time, three quarters of the way to full opacity.
  const std::vector<FadeInCase> cases = {
      {"default 1 s",
       1.0f,
       {{0, 0.0f, false, false},
        {32, 0.75f, false, false},
        {63, 1.0f - 1.0f / 4096.0f, false, false},
        {64, 1.0f, true, true},
        {200, 1.0f, true, true}}},
      {"0.25 s", 0.25f, {{8, 0.75f, false, false}, {15, 1.0f - 1.0f / 256.0f, false, false}, {16, 1.0f, true, true}}},
      {"0: shown in the frame of Render", 0.0f, {{0, 1.0f, true, true}, {1, 1.0f, true, true}}},
      {"below a millisecond counts as 0", 0.0009f, {{0, 1.0f, true, true}}},
  };
  for (const FadeInCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakePopup(false).FADE_IN_DURATION = c.fadeIn;
    popup->Render([] {});
    EXPECT_TRUE(popup->GetNode().ActiveSelf());
    Expect(c.samples);
  }
}

// The default fade-out lasts 32 frames, so 1/32 squared, 1/1024, is left at frame 31. Input goes
// off at once, while onClosed and the deactivation wait for the end.
TEST_F(PopupFadeTest, HideBuzzesOnceAtItsStartThenClosesAfterTheFadeOut) {
  MakePopup(false).FADE_IN_DURATION = 0.0f;
  int closed = 0;
  popup->Render([&] { ++closed; });
  popup->Hide();
  const auto& played = HapticAPI::Instance().Feedback().Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], sdk::HapticKind::HeavyImpact);
  Expect({{0, 1.0f, false, false}, {16, 0.25f, false, false}, {31, 1.0f / 1024.0f, false, false}});
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(popup->GetNode().ActiveSelf());
  host.RunFrame();  // 0.5 s
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(popup->Opacity(), 0.0f);
  host.RunFrames(64);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(played.size(), 1u);
}

// 2 s is 128 frames, so frame 127 is the last one before the close.
TEST_F(PopupFadeTest, ALongerFadeOutClosesLater) {
  MakePopup(false).FADE_IN_DURATION = 0.0f;
  popup->FADE_OUT_DURATION = 2.0f;
  int closed = 0;
  popup->Render([&] { ++closed; });
  popup->Hide();
  host.RunFrames(127);
  EXPECT_EQ(closed, 0);
  host.RunFrame();
  EXPECT_EQ(closed, 1);
}

// Unlike Hide, this keeps blocking on; a second later the state is still the same.
TEST_F(PopupFadeTest, SetUninteractableStopsTapsButStillBlocksWhatLiesBehind) {
  MakePopup(false).FADE_IN_DURATION = 0.0f;
  popup->Render([] {});
  popup->SetUninteractable();
  Expect({{0, 1.0f, false, true}, {64, 1.0f, false, true}});
}

// The hide runs from frame 16 to 48. Running on to frame 80 passes frame 64, where a leftover end
// of the fade-in would switch input back on.
TEST_F(PopupFadeTest, AHideDuringTheFadeInIsNotUndoneWhenTheFadeInWouldHaveEnded) {
  MakePopup(false);
  int closed = 0;
  popup->Render([&] { ++closed; });
  host.RunFrames(16);
  popup->Hide();
  host.RunFrames(64);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup->TakesInput());
  EXPECT_FALSE(popup->BlocksInput());
  EXPECT_FALSE(popup->GetNode().ActiveSelf());
}

// The second Render comes 8 frames into a 32-frame fade-out. The next 64 frames pass the old end,
// so a fade-out left running would close the popup here.
TEST_F(PopupFadeTest, ARenderDuringTheFadeOutKeepsThePopupOpen) {
  MakePopup(false).FADE_IN_DURATION = 0.0f;
  int firstClosed = 0, secondClosed = 0;
  popup->Render([&] { ++firstClosed; });
  popup->Hide();
  host.RunFrames(8);
  popup->Render([&] { ++secondClosed; });
  host.RunFrames(64);
  EXPECT_EQ(firstClosed + secondClosed, 0);
  EXPECT_TRUE(popup->GetNode().ActiveSelf());
  EXPECT_TRUE(popup->TakesInput());
}

// Render runs inside the close, so the popup has to be deactivated before onClosed is called; the
// other order would switch off the popup just shown.
TEST_F(PopupFadeTest, AnotherRenderFromOnClosedShowsThePopupAgain) {
  MakePopup(false);
  popup->FADE_IN_DURATION = 0.0f;
  popup->Render([this] { popup->Render([] {}); });
  popup->Hide();
  host.RunFrames(40);
  EXPECT_TRUE(popup->GetNode().ActiveSelf());
  EXPECT_TRUE(popup->TakesInput());
}

// The lose popup as the level builder makes it, tapped by a finger.
class LosePopupTest : public PopupTest {
 protected:
  LosePopupTest() : lose(BuildLosePopup(*canvas)) {}
  Node& RetryButton() const { return *lose.GetNode().Find("RetryButton"); }
  LosePopupRenderer& lose;
};

// The first tap uses frames 33 and 34 of a 64-frame fade-in and must be dropped, not kept for
// later. Each tap lasts two frames, so the third falls well inside the fade-out that the second
// started.
TEST_F(LosePopupTest, ItsControlTakesNoTapDuringTheFadeInAndOneTapClosesItOnce) {
  int closed = 0;
  lose.Render([&] { ++closed; });
  host.RunFrames(32);
  Tap(RetryButton());
  host.RunFrames(64);
  EXPECT_EQ(closed, 0) << "a tap during the fade-in";

  Tap(RetryButton());  // shown since 1 s
  Tap(RetryButton());  // fading out
  host.RunFrames(64);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(lose.GetNode().ActiveSelf());
  EXPECT_EQ(HapticAPI::Instance().Feedback().Played().size(), 1u);
}

// Covering begins at frame 64 with full opacity and ends with Hide, not with the end of the
// fade-out.
TEST_F(LosePopupTest, ThePopupCoversTheGameForTapsOnlyWhileShown) {
  const Vec2 middle(540.0f, 960.0f);
  UiSystem& ui = world.GetSystem<UiSystem>();
  lose.Render([] {});
  host.RunFrames(32);
  EXPECT_FALSE(ui.IsOverInterface(middle)) << "fading in";
  host.RunFrames(32);
  EXPECT_TRUE(ui.IsOverInterface(middle)) << "shown";
  lose.Hide();
  host.RunFrame();
  EXPECT_FALSE(ui.IsOverInterface(middle)) << "fading out";
}

struct TitleCase {
  LevelFailReason reason;
  const char* title;
};

// The popup was built without a Gameplay, so the title looks one up by tag. The popup is never
// rendered here: the title follows the failure event alone, and a second event replaces the first
// text.
TEST_F(LosePopupTest, TheTitleSaysWhyTheLevelWasLost) {
  Node& flowNode = world.CreateNode("Gameplay");
  flowNode.SetTag("Gameplay");
  Gameplay& flow = flowNode.AddComponent<Gameplay>();
  host.RunFrame();  // the title finds the level's Gameplay at its set-up step
  const TextLabel& title = *lose.GetNode().Find("Card/Title")->GetComponent<TextLabel>();
  EXPECT_EQ(title.Text, FailReasonTitle::DEFAULT_TEXT);
  const std::vector<TitleCase> cases = {
      {LevelFailReason::missed_boss, "Missed the boss"},
      {LevelFailReason::out_of_arrows, "Out of arrows"},
  };
  for (const TitleCase& c : cases) {
    flow.RaiseLevelFailed(c.reason, 12);
    EXPECT_EQ(title.Text, c.title);
  }
}

}  // namespace
}  // namespace quiver::testing
