/*
 * Checks the text of the level bar and the optional skip that a press on it offers. The first
 * tests use the small HudTest world, where they write the raw level to the preferences, build the
 * display and read the label after a frame. The skip tests run the game with minimal levels,
 * because moving on needs a level loader. They press the bar, let the change finish and compare
 * the loader's raw level and the loaded level's name with what one skip should give.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/content/MinimalLevel.h"
#include "game/content/hud/HudBuilder.h"
#include "game/content/hud/HudLayout.h"
#include "game/ui/LevelBarView.h"
#include "game/ui/TapDetector.h"
#include "game_fixture.h"
#include "hud_fixture.h"

namespace quiver {
namespace {

struct Stored {
  const char* name;
  // When false, nothing is stored and rawLevel goes unused; the bar must then fall back to level
  // 1.
  bool present;
  int32_t rawLevel;
  const char* shown;
};
void PrintTo(const Stored& s, std::ostream* out) { *out << s.name; }

class LevelBarTextTest : public testing::HudTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(LevelBarTextTest, ReadsLevelAndTheRawLevelNotTheSceneItPlays) {
  const Stored& s = GetParam();
  // Stored before the display is built, because the bar reads the level once, when it starts.
  if (s.present) world.GetSystem<Preferences>().Store().SetInt("Level", s.rawLevel);
  LevelBarView& bar = *BuildLevelHud(Canvas()).LevelBar;
  host->RunFrame();
  EXPECT_EQ(bar.Label->GetText(), s.shown);
}

// The largest int32_t must print as it stands; adding 1 to it on the way to the label would
// overflow.
INSTANTIATE_TEST_SUITE_P(RawLevels, LevelBarTextTest,
                         ::testing::Values(Stored{"a fresh install", false, 0, "Level 1"},
                                           Stored{"the first level", true, 1, "Level 1"},
                                           Stored{"level 12", true, 12, "Level 12"},
                                           Stored{"past the authored levels", true, 27, "Level 27"},
                                           Stored{"the last raw level there is", true,
                                                  std::numeric_limits<int32_t>::max(), "Level 2147483647"}));

using LevelBarFixture = testing::HudTest;

TEST_F(LevelBarFixture, ReadsTheLevelOnceWhenItStarts) {
  PreferenceStore& prefs = world.GetSystem<Preferences>().Store();
  prefs.SetInt("Level", 3);
  LevelBarView& bar = *BuildLevelHud(Canvas()).LevelBar;
  host->RunFrame();
  prefs.SetInt("Level", 4);
  host->RunFrames(10);
  EXPECT_EQ(bar.Label->GetText(), "Level 3");
}

TEST_F(LevelBarFixture, OffersNoSkipUnlessAskedAndTakesNoTapsThen) {
  const LevelHud plain = BuildLevelHud(Canvas());
  host->RunFrame();
  EXPECT_EQ(plain.LevelSkip, nullptr);
  EXPECT_FALSE(world.GetSystem<UiSystem>().IsOverInterface(CenterOf(plain.LevelBar->GetNode())))
      << "a press on the bar must still reach the run";
}

TEST_F(LevelBarFixture, ATapWithoutALevelLoaderWarnsAndDoesNothingElse) {
  LogCapture log;
  log.SetQuiet(true);
  // Called directly rather than by a press, since this display offers no skip. The world here has
  // no LevelLoader, so the handler ends at the warning.
  BuildLevelHud(Canvas()).LevelBar->HandleTapped();
  EXPECT_TRUE(log.ContainsSubstring("no LevelLoader on an object tagged \"LevelLoader\""));
}

// The real game with minimal levels that carry the level's heads-up display, skip offered.
class LevelBarSkipTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world->GetSystem<Input>().SetScreenSize({1080.0f, 1920.0f});
    StartGame([](Scene& scene, int32_t level) {
      BuildMinimalLevel(scene, level);
      BuildLevelHud(CreateHudCanvas(scene, "LevelHud", hud::LEVEL_HUD_SORT_ORDER), {.OfferLevelSkip = true});
    });
    host->RunFrame();
  }
  // Looks the bar up anew because each level brings its own, and lays out first so that the
  // rectangle is current.
  Vec2 BarCenter() {
    Node* bar = world->FindByName("LevelBar");
    EXPECT_NE(bar, nullptr);
    (void)world->GetSystem<UiSystem>().Layout();
    return bar->GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // Runs a frame itself, unlike the Press of HudTest, which just queues the event, so the press
  // has been handled on return.
  void Press(Vec2 p) {
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Down, 0, p});
    host->RunFrame();
  }
  void Release(Vec2 p) {
    world->GetSystem<Input>().QueueEvent({PointerEvent::Kind::Up, 0, p});
    host->RunFrame();
  }
  std::string BarText() {
    Node* bar = world->FindByName("LevelBar");
    return bar ? bar->GetComponent<LevelBarView>()->Label->GetText() : std::string();
  }
};

TEST_F(LevelBarSkipTest, APressOnTheBarMovesOnToTheNextLevel) {
  EXPECT_EQ(BarText(), "Level 1");
  // Taken before the press, since this bar goes away with its level.
  const Vec2 bar = BarCenter();
  Press(bar);
  EXPECT_TRUE(Loader().IsChangingLevel()) << "the press itself starts the change";
  Release(bar);
  FinishLevelChange();
  // Gives the new level's bar a frame to start and write its label.
  host->RunFrame();
  EXPECT_EQ(Loader().RawLevel(), 2);
  EXPECT_EQ(LoadedLevelName(), "Level_2");
  EXPECT_EQ(BarText(), "Level 2");
}

TEST_F(LevelBarSkipTest, ASecondPressDuringTheChangeSkipsNoFurther) {
  LogCapture log;
  log.SetQuiet(true);
  const Vec2 bar = BarCenter();
  Press(bar);
  Release(bar);
  Press(bar);  // the old bar may still be there while its level unloads
  Release(bar);
  FinishLevelChange();
  // One press takes level 1 to 2; if the second press counted as well, this would read 3.
  EXPECT_EQ(Loader().RawLevel(), 2);
  EXPECT_EQ(LoadedLevelName(), "Level_2");
}

}  // namespace
}  // namespace quiver
