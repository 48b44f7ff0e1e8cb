/*
 * Exercises RatingPrompt without any card, on an in-memory preference store. Show opens the prompt
 * and raises OnShown; Rate or NotNow closes it and raises OnClosed with the answer. The store is
 * all that passes from one prompt object to the next, and the flag kept there makes later calls to
 * Show return false.
 */
#include "sdk/rating/RatingPrompt.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace quiver::sdk {
namespace {

TEST(RatingPrompt, ShowsWithItsTitleAndTwoControls) {
  MemoryPreferenceStore preferences;
  RatingPrompt prompt(preferences);
  EXPECT_FALSE(prompt.IsShowing());
  EXPECT_TRUE(prompt.Show());
  EXPECT_TRUE(prompt.IsShowing());
  EXPECT_EQ(prompt.Title(), "Enjoying Quiver?");
  EXPECT_FALSE(prompt.RateLabel().empty());
  EXPECT_FALSE(prompt.NotNowLabel().empty());
}

TEST(RatingPrompt, EitherAnswerClosesItAndIsReported) {
  for (RatingAnswer answer : {RatingAnswer::Rate, RatingAnswer::NotNow}) {
    MemoryPreferenceStore preferences;
    RatingPrompt prompt(preferences);
    std::vector<RatingAnswer> closed;
    prompt.OnClosed.Subscribe([&](RatingAnswer a) { closed.push_back(a); });
    prompt.Show();
    if (answer == RatingAnswer::Rate)
      prompt.Rate();
    else
      prompt.NotNow();
    EXPECT_FALSE(prompt.IsShowing());
    EXPECT_EQ(prompt.LastAnswer(), answer);
    // Comparing the whole list checks both the value and that it was announced exactly once.
    EXPECT_EQ(closed, std::vector<RatingAnswer>{answer});
    // A second tap on a closed prompt changes nothing.
    prompt.Rate();
    prompt.NotNow();
    EXPECT_EQ(closed.size(), 1u);
  }
}

TEST(RatingPrompt, ShowsAtMostOncePerInstallEvenAcrossRestarts) {
  MemoryPreferenceStore preferences;
  {
    // The inner scope destroys this prompt before the second is built on the same store, which
    // imitates a restart.
    RatingPrompt firstRun(preferences);
    EXPECT_TRUE(firstRun.Show());
    EXPECT_FALSE(firstRun.Show());  // already up
    firstRun.NotNow();
    EXPECT_FALSE(firstRun.Show());
    EXPECT_FALSE(firstRun.IsShowing());
  }
  RatingPrompt secondRun(preferences);
  EXPECT_TRUE(secondRun.WasEverShown());
  EXPECT_FALSE(secondRun.Show());
  EXPECT_FALSE(secondRun.IsShowing());
}

TEST(RatingPrompt, RemembersTheShowingUnderItsOwnKeyTheMomentItOpens) {
  MemoryPreferenceStore preferences;
  RatingPrompt prompt(preferences);
  int shown = 0;
  prompt.OnShown.Subscribe([&] { ++shown; });
  prompt.Show();
  EXPECT_EQ(shown, 1);
  // The flag is already set while the prompt is still open, so quitting without an answer uses up
  // the one showing.
  EXPECT_EQ(preferences.GetInt(RatingPrompt::SHOWN_KEY, 0), 1);
  EXPECT_FALSE(preferences.HasKey("Level"));
}

TEST(RatingPrompt, ShowsAgainOnceEveryPreferenceIsDeleted) {
  MemoryPreferenceStore preferences;
  RatingPrompt prompt(preferences);
  prompt.Show();
  prompt.Rate();
  // The same prompt object can show again after this, so the decision must come from the store and
  // not from a flag cached in the object.
  preferences.DeleteAll();
  EXPECT_TRUE(prompt.Show());
}

}  // namespace
}  // namespace quiver::sdk
