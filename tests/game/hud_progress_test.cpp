// The level's progress bar on a shipped level: empty while the level waits, filling and never
// going back as the swarm rides, full once the finish line is passed; and it sits just under the
// level label.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Gameplay.h"
#include "game/run/GatesNavigator.h"
#include "game/ui/LevelBarView.h"
#include "game/ui/LevelProgressBar.h"
#include "shipped_levels_fixture.h"

namespace quiver {
namespace {

using LevelProgressTest = testing::ShippedLevelsTest;

TEST_F(LevelProgressTest, FillsAsTheSwarmRidesAndIsFullAtTheFinishLine) {
  world->GetSystem<Input>().SetScreenSize({1080.0f, 1920.0f});
  StartWithLevel(1);
  host->RunSeconds(0.5f);
  LevelProgressBar* bar = world->FindObjectOfType<LevelProgressBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Progress(), 0.0f) << "nothing ridden while the level waits";

  const UiRect progress = bar->GetNode().GetComponent<RectTransform>()->ScreenRect();
  const UiRect label = world->FindObjectOfType<LevelBarView>()->GetNode().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(progress.Max.y, label.Min.y) << "under the level label";
  EXPECT_GT(progress.Max.y, label.Min.y - 30.0f) << "right under it";
  EXPECT_NEAR(progress.Center().x, label.Center().x, 1.0f);

  // A finger holds the middle of the screen: the ride starts and goes straight, which wins level 1.
  world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, {540.0f, 700.0f}});
  const GatesNavigator* navigator = world->FindObjectOfType<GatesNavigator>();
  ASSERT_NE(navigator, nullptr);
  float last = 0.0f;
  int fallsBack = 0;
  for (int frame = 0; frame < 60 * 60 && !navigator->IsLevelFinishPassed(); ++frame) {
    host->RunFrame();
    if (bar->Progress() < last) ++fallsBack;
    last = bar->Progress();
    if (frame == 180) {
      EXPECT_GT(bar->Progress(), 0.03f) << "three seconds into the ride";
    }
  }
  ASSERT_TRUE(navigator->IsLevelFinishPassed());
  EXPECT_EQ(fallsBack, 0);
  host->RunFrame();
  EXPECT_EQ(bar->Progress(), 1.0f);
  (void)world->GetSystem<UiSystem>().Layout();
  EXPECT_NEAR(bar->Fill->ScreenRect().Width(), progress.Width(), 1.0f) << "the fill spans the whole bar";
}

}  // namespace
}  // namespace quiver
