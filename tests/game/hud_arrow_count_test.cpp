/*
 * Checks the arrow number on the level's heads-up display: when it first shows the count, how it
 * follows later changes, and what hides it. Each test builds a level and its display, then steps a
 * headless world frame by frame while calling the spawner or raising Gameplay events. The view
 * follows changes through its subscriptions to those two objects, and a catch-up shortly after its
 * start covers the initial count. The last tests cover a level with no spawner and a view
 * destroyed before its level.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/ui/ArrowCountView.h"
#include "hud_fixture.h"

namespace quiver {
namespace {

class ArrowCountViewTest : public testing::HudTest {
 protected:
  // A level with 7 of 10 arrows shown, and its heads-up display.
  void Start(bool withSpawner = true) {
    BuildLevel(7, 10, withSpawner);
    view = BuildLevelHud(Canvas()).ArrowCount;
  }
  [[nodiscard]] std::string Shown() const { return view->Label->GetText(); }
  [[nodiscard]] bool Visible() const { return view->Background->GetNode().ActiveInHierarchy(); }

  ArrowCountView* view = nullptr;
};

TEST_F(ArrowCountViewTest, CatchesUpWithTheStartingCountAQuarterSecondAfterItStarts) {
  Start();
  // 64 / 4 - 1 is 15 frames, about 0.234 s, so the quarter second is not yet up. Two more make 17,
  // about 0.266 s, which is just past it.
  host->RunFrames(FRAMES_PER_SECOND / 4 - 1);
  EXPECT_EQ(Shown(), "") << "shown before the catch-up";
  host->RunFrames(2);
  EXPECT_EQ(Shown(), "7");
  EXPECT_TRUE(Visible());
}

TEST_F(ArrowCountViewTest, AnEarlyCountChangeShowsAtOnceAndTheCatchUpShowsTheCountAsItThenStands) {
  Start();
  // Two frames let the view start and subscribe while staying well short of the catch-up at about
  // frame 16.
  host->RunFrames(2);
  spawner->SetInitialArrowCount(12, false);  // the upgraded starting size
  EXPECT_EQ(Shown(), "12");
  view->Label->SetText("stale");  // the catch-up rewrites the label even with no change since
  host->RunFrames(FRAMES_PER_SECOND / 4);
  EXPECT_EQ(Shown(), "12");
}

struct Rule {
  const char* name;
  std::function<void(Gameplay&, ArrowSpawner&)> happen;
  const char* shown;
  bool visible;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's raw bytes.
void PrintTo(const Rule& rule, std::ostream* out) { *out << rule.name; }

class ArrowCountRuleTest : public ArrowCountViewTest, public ::testing::WithParamInterface<Rule> {};

TEST_P(ArrowCountRuleTest, ShowsEveryCountChangeAndHidesForGoodAtTheFinishLineOrWhenOutOfArrows) {
  const Rule& rule = GetParam();
  Start();
  // Half a second is past the catch-up, so a new number after this must come from the event
  // itself.
  host->RunFrames(FRAMES_PER_SECOND / 2);
  rule.happen(*gameplay, *spawner);
  host->RunFrames(FRAMES_PER_SECOND);
  EXPECT_EQ(Shown(), rule.shown);
  EXPECT_EQ(Visible(), rule.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ArrowCountRuleTest,
    ::testing::Values(
        Rule{"an enemy takes 3", [](Gameplay&, ArrowSpawner& s) { s.DecrementArrows(3); }, "4", true},
        Rule{"a count larger than the pool shows in full",
             [](Gameplay&, ArrowSpawner& s) { s.SetInitialArrowCount(600, false); }, "600", true},
        Rule{"the finish line hides it", [](Gameplay& g, ArrowSpawner&) { g.RaisePassedFinishLine(7); }, "7", false},
        Rule{"a gate takes every arrow and the level fails",
             [](Gameplay& g, ArrowSpawner& s) {
               // Taking 9 from 7 must stop at 0, not show -2.
               s.DecrementArrows(9);
               g.RaiseLevelFailed(LevelFailReason::out_of_arrows, 0);
             },
             "0", false},
        Rule{"a missed boss alone changes nothing",
             [](Gameplay& g, ArrowSpawner&) { g.RaiseLevelFailed(LevelFailReason::missed_boss, 7); }, "7", true},
        Rule{"a missed boss after the finish line keeps it hidden",
             [](Gameplay& g, ArrowSpawner&) {
               g.RaisePassedFinishLine(7);
               g.RaiseLevelFailed(LevelFailReason::missed_boss, 7);
             },
             "7", false},
        Rule{"a strike after the finish line updates the label but nothing shows it again",
             [](Gameplay& g, ArrowSpawner& s) {
               g.RaisePassedFinishLine(7);
               s.DecrementArrows(2);
             },
             "5", false}));

TEST_F(ArrowCountViewTest, WithoutASpawnerItKeepsItsLabelAndListensToNothing) {
  LogCapture log;
  log.SetQuiet(true);
  Start(false);
  // A marker text that is no count, so a write by the catch-up during the next second would show.
  view->Label->SetText("--");
  host->RunFrames(FRAMES_PER_SECOND);
  gameplay->RaisePassedFinishLine(3);
  EXPECT_EQ(Shown(), "--");
  EXPECT_TRUE(Visible());
  EXPECT_EQ(gameplay->OnPassedFinishLine.Count(), 1u) << "only the do-nothing handler";
  EXPECT_TRUE(log.ContainsSubstring("no ArrowSpawner on an object tagged \"Gameplay\""));
}

TEST_F(ArrowCountViewTest, AViewRemovedBeforeItsLevelIsNoLongerCalled) {
  Start();
  host->RunFrames(2);
  view->GetNode().Destroy();
  host->RunFrame();
  // One handler stays on each event after the view's own has gone; a count of 2 would mean the
  // view is still subscribed.
  EXPECT_EQ(spawner->OnArrowCountChanged.Count(), 1u);
  EXPECT_EQ(gameplay->OnPassedFinishLine.Count(), 1u);
  EXPECT_EQ(gameplay->OnLevelFailed.Count(), 1u);
  spawner->DecrementArrows(1);  // would touch the freed view (ASan) if still subscribed
  gameplay->RaisePassedFinishLine(6);
}

}  // namespace
}  // namespace quiver
