/*
 * Plays the rating card as a player would: a test asks the RatingPrompt service to show, runs a
 * world frame so that the card can follow, then taps screen points and reads back both card and
 * prompt. The prompt keeps the answer, and the preference store remembers that it was shown. The
 * card follows the prompt only when a frame runs, so a test must run one before it checks whether
 * the card is visible.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "sdk/Services.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/rating/RatingCard.h"

namespace quiver::sdk {
namespace {

// A World with the services and the card, as "Main" holds them, on a half-size portrait screen.
class RatingCardTest : public ::testing::Test {
 protected:
  // The screen size is set before the card exists, and one frame runs before the test body so that
  // the card starts from a settled, hidden state.
  RatingCardTest() {
    log.SetQuiet(true);
    input.SetScreenSize(SCREEN);
    card = &world.CreateNode("RateUs").AddComponent<RatingCard>();
    Frame();
  }
  void Frame() { world.Frame(1.0f / 60.0f); }
  // Layout runs first so that the rectangle matches the present state of the tree. The node must
  // have a RectTransform, as the pointer is used unchecked.
  Vec2 CentreOf(const Node& node) {
    (void)ui.Layout();
    return node.GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // Press and release go into separate frames, so the interface handles one before the other
  // arrives.
  void Tap(Vec2 p) {
    input.QueueEvent({PointerEvent::Kind::Down, 0, p});
    Frame();
    input.QueueEvent({PointerEvent::Kind::Up, 0, p});
    Frame();
  }
  RatingPrompt& Prompt() { return world.GetSystem<Services>().Rating(); }
  PreferenceStore& Store() { return world.GetSystem<Preferences>().Store(); }

  static constexpr Vec2 SCREEN{540.0f, 960.0f};
  // Declared before the world, so it is built first and destroyed last, and captures what the
  // world logs while starting and ending.
  LogCapture log{};
  World world;
  // This reference and the next are initialised from the world, so they must stay declared after
  // it.
  Input& input = world.GetSystem<Input>();
  UiSystem& ui = world.GetSystem<UiSystem>();
  RatingCard* card = nullptr;
};

TEST_F(RatingCardTest, ShowsOnlyWhileThePromptIsUpAndThenTakesEveryTap) {
  EXPECT_FALSE(card->Card()->ActiveInHierarchy());
  EXPECT_FALSE(ui.IsOverInterface(SCREEN * 0.5f)) << "a hidden card takes nothing";

  ASSERT_TRUE(Prompt().Show());
  Frame();
  ASSERT_TRUE(card->Card()->ActiveInHierarchy());
  // The points are (2, 2), (270, 480), (538, 958) and (2, 958): the centre and just inside three
  // corners, to show that the card blocks the whole screen and not only its visible panel.
  for (Vec2 p : {Vec2(2.0f, 2.0f), SCREEN * 0.5f, SCREEN - Vec2(2.0f), Vec2(2.0f, SCREEN.y - 2.0f)}) {
    EXPECT_TRUE(ui.IsOverInterface(p)) << "at " << p.x << ", " << p.y;
  }
  // A tap on the backdrop, away from the controls, answers nothing.
  Tap(Vec2(10.0f, 10.0f));
  EXPECT_TRUE(Prompt().IsShowing());
  EXPECT_TRUE(card->Card()->ActiveInHierarchy());
}

TEST_F(RatingCardTest, DrawsOverTheFullScreenAds) {
  EXPECT_GT(RatingCard::CARD_SORT_ORDER, AdOverlay::OVERLAY_SORT_ORDER);
}

TEST_F(RatingCardTest, ShowsThePromptsTitleFiveStarsAndItsTwoControls) {
  Prompt().Show();
  Frame();
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(card->Star(i), nullptr) << "star " << i + 1;
    const TextLabel* glyph = card->Star(i)->GetComponentInChildren<TextLabel>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->GetText(), RatingCard::STAR);
  }
  // One past the last star gives null, so a caller can test an index by its result.
  EXPECT_EQ(card->Star(5), nullptr);
  const auto labelOf = [](const Node* node) { return node->GetComponentInChildren<TextLabel>()->GetText(); };
  EXPECT_EQ(labelOf(card->RateButton()), "Rate");
  EXPECT_EQ(labelOf(card->NotNowButton()), "Not now");
  bool title = false;
  // The title is looked for among all the labels under the card, so the test does not depend on
  // where it sits in the tree.
  for (const TextLabel* label : card->Card()->GetComponentsInChildren<TextLabel>()) {
    title = title || label->GetText() == Prompt().Title();
  }
  EXPECT_TRUE(title);
}

TEST_F(RatingCardTest, TheTappedAnswerClosesTheCardAndIsLogged) {
  struct Case {
    const char* name;
    int starTapped;  // 0: none
    bool rate;
    RatingAnswer answer;
    // The count the prompt reports, which is 0 for "Not now" even when a star was picked first, as
    // in the last row.
    int stars;
    const char* logged;
  };
  const Case cases[] = {
      {"Rate at once: all five stars", 0, true, RatingAnswer::Rate, 5, "the player chose to rate, 5 of 5 stars"},
      {"three stars, then Rate", 3, true, RatingAnswer::Rate, 3, "the player chose to rate, 3 of 5 stars"},
      {"one star, then Rate", 1, true, RatingAnswer::Rate, 1, "the player chose to rate, 1 of 5 stars"},
      {"Not now", 0, false, RatingAnswer::NotNow, 0, "Rating prompt: not now"},
      {"a star, then Not now", 4, false, RatingAnswer::NotNow, 0, "Rating prompt: not now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prompt().Show();
    Frame();
    ASSERT_TRUE(card->Card()->ActiveInHierarchy());
    EXPECT_EQ(card->PickedStars(), 5) << "each showing starts at five stars";
    // The table counts stars from 1 and Star() from 0: a 3 taps Star(2) and must leave three
    // picked.
    if (c.starTapped) {
      Tap(CentreOf(*card->Star(c.starTapped - 1)));
      EXPECT_EQ(card->PickedStars(), c.starTapped);
      EXPECT_TRUE(Prompt().IsShowing()) << "a star picks; it does not answer";
    }
    // The last two cases expect the same text, so without this the final one could pass on the
    // line left by the case before it.
    log.Clear();
    Tap(CentreOf(c.rate ? *card->RateButton() : *card->NotNowButton()));
    EXPECT_FALSE(Prompt().IsShowing());
    EXPECT_EQ(Prompt().LastAnswer(), c.answer);
    EXPECT_EQ(Prompt().LastStars(), c.stars);
    EXPECT_TRUE(log.ContainsSubstring(c.logged));
    EXPECT_FALSE(card->Card()->ActiveInHierarchy());
    EXPECT_FALSE(ui.IsOverInterface(SCREEN * 0.5f));
    // Forget the install's memory so that the next case's request shows again.
    card->PickStars(2);  // left over from a case; the next showing must reset it
    Store().DeleteKey(RatingPrompt::SHOWN_KEY);
  }
}

TEST_F(RatingCardTest, APromptThatAnswersItselfNeverShowsItsCard) {
  for (RatingAnswer answer : {RatingAnswer::NotNow, RatingAnswer::Rate}) {
    Store().DeleteKey(RatingPrompt::SHOWN_KEY);
    // Set before Show, this makes Show still return true, but the answer is already recorded when
    // it returns. The frame that follows finds no open prompt, so the card stays hidden.
    Prompt().AnswerAtOnce(answer);
    EXPECT_TRUE(Prompt().Show());
    EXPECT_FALSE(Prompt().IsShowing());
    EXPECT_EQ(Prompt().LastAnswer(), answer);
    EXPECT_TRUE(Prompt().WasEverShown()) << "still requested once, as for a player";
    Frame();
    EXPECT_FALSE(card->Card()->ActiveInHierarchy());
    EXPECT_FALSE(ui.IsOverInterface(SCREEN * 0.5f));
  }
}

}  // namespace
}  // namespace quiver::sdk
